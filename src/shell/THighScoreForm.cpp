/*
 * A frameless dialog, sized to the leaderboard picture, that shows ten rows of name, date and
 * score. A close picture sits in front of a hidden OK button. ShowTable creates a 10×3 grid of
 * labels, fills it from the table, runs the modal loop and deletes the labels afterwards. Because
 * the label list is empty exactly when no display is shown, a second ShowTable call during a
 * display only refills and raises the one already shown.
 */
#include "THighScoreForm.h"

#include <QAbstractButton>
#include <QLabel>

#include "ClosePicture.h"
#include "Cp936Text.h"
#include "MnemonicLabel.h"
#include "ModalLoop.h"
#include "SharedBitmaps.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

namespace {

// The label in column c of row r is placed at (36 + 80c, 50 + 20r); for example, the score of the
// fourth row (c = 2, r = 3) lands at (196, 110).
constexpr int kRows = 10;
constexpr int kColumns = 3;
constexpr int kFirstColumnX = 36;
constexpr int kColumnStep = 80;
constexpr int kFirstRowY = 50;
constexpr int kRowStep = 20;
constexpr int kLabelPointSize = 8;
// The close picture is centred as if it were 60 wide, whatever its bitmap.
constexpr int kCloseWidth = 60;
// The close picture's top edge sits this many pixels above the window's bottom edge.
constexpr int kCloseBottomGap = 50;

}  // namespace

THighScoreForm::THighScoreForm(const TSharedBitmaps& bitmaps, QWidget* parent)
    : QDialog(parent), bitmaps_(bitmaps) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("排行榜"));  // never drawn; names the window to the desktop
    setFont(ArialFont(12));
    FormCreate();
    CentreAtFirstShow(this);
}

void THighScoreForm::FormCreate() {
    // The size must be set first, because the picture label's geometry and the close picture's
    // position are both taken from rect(), width() and height().
    setFixedSize(bitmaps_.HighScoreBitmap.size());

    auto* scoreImage = new QLabel(this);
    scoreImage->setObjectName(QStringLiteral("ScoreImage"));
    scoreImage->setGeometry(rect());
    scoreImage->setPixmap(bitmaps_.HighScoreBitmap);

    QAbstractButton* okButton = MakeHiddenOkButton(this);
    closeImage_ = new TClosePicture(bitmaps_.OkUpBitmap, bitmaps_.OkDownBitmap, okButton, this);
    closeImage_->setObjectName(QStringLiteral("CloseImage"));
    // Centred on an assumed 60-pixel width; a 200-wide form, for example, puts the picture at x =
    // 70.
    closeImage_->move((width() - kCloseWidth) / 2, height() - kCloseBottomGap);
    closeImage_->TakeKeysOf(this);
}

int THighScoreForm::ShowTable(const burrowbop::THighScores& table) {
    if (IsShowing()) {
        BringToFront(table);
        return 0;
    }
    // The labels are created before the modal run and freed after it returns, so IsShowing stays
    // true for the whole run.
    CreateLabels();
    FillLabels(table);
    const int result = RunModal(*this);
    FreeLabels();
    return result;
}

void THighScoreForm::BringToFront(const burrowbop::THighScores& table) {
    if (!IsShowing()) return;
    FillLabels(table);
    raise();
    activateWindow();
}

void THighScoreForm::CreateLabels() {
    QFont labelFont = font();
    labelFont.setPointSize(kLabelPointSize);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* label = new TMnemonicLabel(this);
            label->setFont(labelFont);
            label->move(kFirstColumnX + kColumnStep * column, kFirstRowY + kRowStep * row);
            label->show();
            labels_.append(label);
        }
    }
}

void THighScoreForm::FillLabels(const burrowbop::THighScores& table) {
    // The size check means nothing is written when no labels exist; BringToFront already returns
    // early in that case.
    for (int row = 0; row < kRows && (row + 1) * kColumns <= labels_.size(); ++row) {
        const burrowbop::THighScoreEntry& entry = table[row];
        labels_[row * kColumns + 0]->SetCaption(QStringFromField(entry.Name));
        labels_[row * kColumns + 1]->SetCaption(QStringFromField(entry.Date));
        labels_[row * kColumns + 2]->SetCaption(QStringFromField(entry.Score));
    }
}

void THighScoreForm::FreeLabels() {
    // The labels are deleted and the list is emptied; the empty list is what makes IsShowing false
    // again.
    qDeleteAll(labels_);
    labels_.clear();
}
