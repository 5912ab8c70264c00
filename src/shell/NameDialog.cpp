#include "NameDialog.h"

#include <QInputDialog>
#include <QLineEdit>
#include <vector>

#include "Cp936.h"
#include "Cp936Text.h"
#include "ModalLoop.h"
#include "WindowPlacement.h"

namespace {

const char kCaption[] = "您创造了一个新的记录";
const char kPrompt[] = "请输入您的大名";
const char kDefaultName[] = "佚名";

// One character of the field: where it starts, its length in UTF-16 units
// and its width, 0 for one the file cannot hold.
struct FieldCharacter {
    int at, units;
    std::size_t width;
};

std::vector<FieldCharacter> Characters(const QString& text, bool unicodeFile) {
    std::vector<FieldCharacter> found;
    for (int at = 0; at < text.size();) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const int units = pair ? 2 : 1;
        const std::string utf8 = text.mid(at, units).toStdString();
        const bool loneSurrogate = text[at].isSurrogate() && !pair;  // no character at all
        std::size_t consumed = 0;
        std::size_t width = loneSurrogate ? 0 : burrowbop::Cp936LengthOfFirst(utf8, consumed);
        if (width == 0 && !loneSurrogate && unicodeFile) width = burrowbop::kMissingCharacterWidth;
        found.push_back({at, units, width});
        at += units;
    }
    return found;
}

}  // namespace

TNameLimit::TNameLimit(bool unicodeFile, QObject* parent) : QValidator(parent), unicodeFile_(unicodeFile) {}

QValidator::State TNameLimit::validate(QString& input, int& pos) const {
    std::vector<FieldCharacter> characters = Characters(input, unicodeFile_);
    std::size_t total = 0;
    for (const FieldCharacter& c : characters) total += c.width;
    // From the last character before the cursor backwards, then after it:
    // what cannot be stored goes, then what does not fit.
    std::vector<bool> drop(characters.size(), false);
    for (std::size_t i = 0; i < characters.size(); ++i) drop[i] = characters[i].width == 0;
    std::vector<std::size_t> order;
    for (std::size_t i = characters.size(); i-- > 0;)
        if (characters[i].at < pos) order.push_back(i);
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i].at >= pos) order.push_back(i);
    for (std::size_t i : order) {
        if (total <= kWidth) break;
        if (drop[i]) continue;
        drop[i] = true;
        total -= characters[i].width;
    }
    QString kept;
    int newPos = pos;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const FieldCharacter& c = characters[i];
        if (!drop[i]) kept += input.mid(c.at, c.units);
        else if (c.at < pos) newPos -= c.units;
    }
    input = kept;
    pos = newPos;
    return Acceptable;
}

burrowbop::ShortString<8> AskRecordName(QWidget* parent, bool unicodeFile) {
    const QString defaultName = QString::fromUtf8(kDefaultName);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(kCaption));
    dialog.setLabelText(QString::fromUtf8(kPrompt));
    dialog.setTextValue(defaultName);
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setValidator(new TNameLimit(unicodeFile, field));
    // Fixed texts: the style or a translation would otherwise make them "&OK".
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    CentreAtFirstShow(&dialog);
    // Cancel and closing the dialog both give the default; OK gives the line,
    // which may be empty.
    const QString name = RunModal(dialog) == QDialog::Accepted ? dialog.textValue() : defaultName;
    burrowbop::ShortString<8> field;
    if (unicodeFile)
        field.AssignUtf8(name.toStdString());
    else
        field.Assign(Cp936FromQString(name));
    return field;
}
