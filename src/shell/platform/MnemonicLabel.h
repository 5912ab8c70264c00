// A transparent text label sized to its text that draws "&x" as an
// underlined x and "&&" as one '&', as the window library's labels do.
#pragma once

#include "FittedLabel.h"

class TMnemonicLabel : public TFittedLabel {
    Q_OBJECT
public:
    explicit TMnemonicLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
