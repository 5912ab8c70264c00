// The new-record name dialog: its texts, the selected default, the answers
// of OK, Cancel and closing, and the code page 936 form of the name.
#include <QDate>
#include <QInputMethodEvent>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "DialogTestSupport.h"
#include "NameDialog.h"
#include "ShortDate.h"

using dialogtest::WhenModal;

class NameDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsTextsWithTheDefaultSelected();
    void answerIsTheTypedNameOrTheDefault_data();
    void answerIsTheTypedNameOrTheDefault();
    void theFieldStopsAtWhatTheFileCanHold_data();
    void theFieldStopsAtWhatTheFileCanHold();
    void dateFollowsTheLocalesShortFormat_data();
    void dateFollowsTheLocalesShortFormat();
};

void NameDialogTest::showsItsTextsWithTheDefaultSelected() {
    QStringList seen;
    QLineEdit playfield;  // another window of the program
    playfield.show();
    bool modal = false;
    bool centred = false;
    WhenModal([&](QWidget* dialog) {
        // Input to the other windows goes nowhere while the dialog is shown.
        QTest::keyClicks(&playfield, "abc");
        QTest::mouseClick(&playfield, Qt::LeftButton);
        modal = playfield.text().isEmpty();
        const QRect screen = dialog->screen()->geometry();
        // Within the few pixels of a window frame, whose size is unknown
        // before the window is mapped.
        centred = (dialog->geometry().center() - screen.center()).manhattanLength() <= 8;
        seen << dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) seen << label->text();
        auto* edit = dialog->findChild<QLineEdit*>();
        seen << edit->text() << edit->selectedText();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons()) seen << button->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    AskRecordName(nullptr);
    QVERIFY(modal);
    QTest::keyClicks(&playfield, "abc");
    QCOMPARE(playfield.text(), QString("abc"));
    QVERIFY(centred);
    seen.sort();
    QStringList expected{"您创造了一个新的记录", "请输入您的大名", "佚名", "佚名", "OK", "Cancel"};
    expected.sort();
    QCOMPARE(seen, expected);
}

void NameDialogTest::answerIsTheTypedNameOrTheDefault_data() {
    QTest::addColumn<QString>("typed");  // replaces the selected default
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray defaultName("\xD8\xFD\xC3\xFB");  // 佚名
    QTest::newRow("OK with a name") << "Bob" << "ok" << QByteArray("Bob");
    QTest::newRow("Enter with a name") << "Ann" << "enter" << QByteArray("Ann");
    QTest::newRow("OK on the default") << QString() << "ok" << defaultName;
    QTest::newRow("OK on an empty line") << "<clear>" << "ok" << QByteArray();
    QTest::newRow("Cancel") << "Bob" << "cancel" << defaultName;
    QTest::newRow("Escape") << "Bob" << "escape" << defaultName;
    QTest::newRow("closed") << "Bob" << "close" << defaultName;
    // The field holds what the code page 936 file can: 8 bytes, whole
    // characters of that code page.
    QTest::newRow("Chinese, cut in the field") << "张三李四王五" << "ok"
                                               << QByteArray("\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4");
    QTest::newRow("no code page form") << "Jo😀한" << "ok" << QByteArray("Jo");
}

void NameDialogTest::answerIsTheTypedNameOrTheDefault() {
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    QFETCH(QByteArray, answer);
    WhenModal([&](QWidget* widget) {
        auto* dialog = static_cast<QDialog*>(widget);
        auto* edit = dialog->findChild<QLineEdit*>();
        if (typed == "<clear>")
            edit->clear();
        else if (!typed.isEmpty())
            edit->insert(typed);  // as typing does, replaces the selection
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (ending == "ok")
            buttons->button(QDialogButtonBox::Ok)->click();
        else if (ending == "cancel")
            buttons->button(QDialogButtonBox::Cancel)->click();
        else if (ending == "enter")
            QTest::keyClick(edit, Qt::Key_Return);
        else if (ending == "escape")
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            dialog->close();
    });
    const std::string name = AskRecordName(nullptr).Str();
    QCOMPARE(QByteArray::fromStdString(name), answer);
}

// The limit lives in the field: typed text and an input method's commit
// stop at it as at a maximum length, for a code page 936 file and for one in
// UTF-8 or UTF-16.
void NameDialogTest::theFieldStopsAtWhatTheFileCanHold_data() {
    QTest::addColumn<bool>("unicodeFile");
    QTest::addColumn<QString>("typed");      // key by key, after clearing the field
    QTest::addColumn<QString>("committed");  // then one commit of an input method
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("answer");   // the field's bytes for the table
    QTest::newRow("typing stops at 8 letters") << false << "abcdefghij" << "" << "abcdefgh" << QByteArray("abcdefgh");
    QTest::newRow("a long phrase committed") << false << "" << "张三李四王五" << "张三李四"
                                             << QByteArray("\xD5\xC5\xC8\xFD\xC0\xEE\xCB\xC4");
    QTest::newRow("never half a character") << false << "a" << "张三李四" << "a张三李"
                                            << QByteArray("a\xD5\xC5\xC8\xFD\xC0\xEE");
    QTest::newRow("full: nothing more is taken") << false << "abcdefgh" << "张" << "abcdefgh" << QByteArray("abcdefgh");
    QTest::newRow("no code page form, refused") << false << "Jo" << "😀한李𠀀" << "Jo李" << QByteArray("Jo\xC0\xEE");
    QTest::newRow("UTF-8 file keeps them, 2 wide") << true << "Jo" << "😀한李𠀀四" << "Jo😀한李" << QByteArray("Jo??\xC0\xEE");
    QTest::newRow("UTF-8 file, phrase cut") << true << "" << "😀😀😀😀😀" << "😀😀😀😀" << QByteArray("????");
}

void NameDialogTest::theFieldStopsAtWhatTheFileCanHold() {
    QFETCH(bool, unicodeFile);
    QFETCH(QString, typed);
    QFETCH(QString, committed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, answer);
    QString seen;
    WhenModal([&](QWidget* widget) {
        auto* dialog = static_cast<QDialog*>(widget);
        auto* edit = dialog->findChild<QLineEdit*>();
        edit->clear();
        QTest::keyClicks(edit, typed);
        if (!committed.isEmpty()) {
            QInputMethodEvent preedit(committed, {});
            QCoreApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(committed);
            QCoreApplication::sendEvent(edit, &commit);
        }
        seen = edit->text();
        dialog->accept();
    });
    const burrowbop::ShortString<8> name = AskRecordName(nullptr, unicodeFile);
    QCOMPARE(seen, shown);
    QCOMPARE(QByteArray::fromStdString(name.Str()), answer);
    const QString own = QString::fromUtf8(name.Unicode().data(), static_cast<qsizetype>(name.Unicode().size()));
    QCOMPARE(own.isEmpty() ? QString::fromStdString(burrowbop::Utf8FromCp936(name.View())) : own, shown);
}

void NameDialogTest::dateFollowsTheLocalesShortFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << "zh_CN" << "2026/12/1";
    QTest::newRow("German") << "de_DE" << "01.12.26";
    QTest::newRow("US") << "en_US" << "12/1/26";
    // No regional settings: the shape of the placeholder, not "1 Dec 2026".
    QTest::newRow("C") << "C" << "2026/12/01";
}

void NameDialogTest::dateFollowsTheLocalesShortFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(ShortDateText(QLocale(locale), QDate(2026, 12, 1)), text);
}

QTEST_MAIN(NameDialogTest)
#include "tst_name_dialog.moc"
