/*
 * Keeps the title and the current box-showing function in function-local statics. ShowErrorBox
 * calls whatever ReplaceErrorBox last installed, and the default is a modal critical message box.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "Cp936Text.h"

namespace {

QString& Title() {
    static QString title;
    return title;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

TErrorBoxFunction& CurrentErrorBox() {
    static TErrorBoxFunction show = ShowMessageBox;
    return show;
}

}  // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }
QString ApplicationTitle() { return Title(); }

QString ErrorBoxText(const std::exception& error) {
    // The score texts are code page 936 bytes, and an error may quote one.
    return QStringFromCp936Field(error.what()) + QLatin1Char('.');
}

void ShowErrorBox(QWidget* parent, const QString& text) { CurrentErrorBox()(parent, text); }

TErrorBoxFunction ReplaceErrorBox(TErrorBoxFunction show) {
    // std::exchange installs the new function and returns the one it replaced.
    return std::exchange(CurrentErrorBox(), std::move(show));
}
