#include "MnemonicLabel.h"

#include <QPainter>
#include <QStyle>

TMnemonicLabel::TMnemonicLabel(QWidget* parent)
    : TFittedLabel(Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, parent) {
    // The picture beneath shows through: nothing but the text is drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMnemonicLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), TextFlags(), palette(), isEnabled(), Caption(),
                          QPalette::WindowText);
}
