// A label drawn by the window itself and sized to its text: the base of the
// panel-free labels (the leaderboard's texts, the About box's links).
#pragma once

#include <QString>
#include <QWidget>

class TFittedLabel : public QWidget {
    Q_OBJECT
public:
    // Sets the text and fits the label to it.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }
    QSize sizeHint() const override;

protected:
    // `textFlags` are Qt::AlignmentFlag and Qt::TextFlag values, the same
    // for measuring and drawing the text.
    TFittedLabel(int textFlags, QWidget* parent);
    int TextFlags() const { return textFlags_; }
    // A new font fits the label again.
    void changeEvent(QEvent* event) override;

private:
    const int textFlags_;
    QString caption_;
};
