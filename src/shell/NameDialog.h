// The new-record question: the player's name, ready for the table.
#pragma once

#include <QValidator>
#include <string>

#include "HighScores.h"

class QWidget;

// The limit of the name field: only what the score file can store. At most
// 8 in width, each character counted at its code page 936 length (1 or 2
// bytes), never half a character; a character that code page lacks is
// refused, unless the file is in UTF-8 or UTF-16 (unicodeFile), which keeps
// it, counted 2 wide. Installed on the field, it applies to every way text
// arrives, as a maximum length does: typing, pasting, dropping and text
// committed by an input method. What does not fit is dropped from the text
// just inserted (before the cursor); the rest of the field stays.
class TNameLimit : public QValidator {
    Q_OBJECT
public:
    static constexpr std::size_t kWidth = decltype(burrowbop::THighScoreEntry::Name)::Capacity;

    explicit TNameLimit(bool unicodeFile, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    bool unicodeFile_;
};

// Asks for the name, modal and centred, default "佚名" selected; Cancel or
// closing gives the default. The field holds only what the score file can
// store (TNameLimit); the answer comes ready for the table's field.
burrowbop::ShortString<8> AskRecordName(QWidget* parent, bool unicodeFile = false);
