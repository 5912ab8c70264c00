/*
 * Asks a yes-or-no question through a replaceable function that starts as a modal message box, and
 * AskYesNo always calls whichever function ReplaceQuestionBox installed last.
 */
#include "QuestionBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "ErrorBox.h"

namespace {

const char kYes[] = "是(&Y)";
const char kNo[] = "否(&N)";

bool ShowQuestionBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QString::fromUtf8(kYes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QString::fromUtf8(kNo), QMessageBox::NoRole);
    // No is both the default and the escape button, so Enter, Escape or closing the box answers
    // No; only clicking Yes gives true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

TQuestionBoxFunction& CurrentQuestionBox() {
    static TQuestionBoxFunction ask = ShowQuestionBox;
    return ask;
}

}  // namespace

bool AskYesNo(QWidget* parent, const QString& text) { return CurrentQuestionBox()(parent, text); }

TQuestionBoxFunction ReplaceQuestionBox(TQuestionBoxFunction ask) {
    return std::exchange(CurrentQuestionBox(), std::move(ask));
}
