// A yes-or-no question in a message box titled with the application title,
// with Chinese button texts; No is the default and the answer of Escape.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows the question (modal); true when the player answers Yes.
bool AskYesNo(QWidget* parent, const QString& text);

using TQuestionBoxFunction = std::function<bool(QWidget*, const QString&)>;
// Installs another way of asking (window tests answer themselves) and
// returns the previous one.
TQuestionBoxFunction ReplaceQuestionBox(TQuestionBoxFunction ask);
