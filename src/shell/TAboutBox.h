// The About window: name, version, two links and a description.
//
// Its controls carry the names of the window layout as object names
// (AboutImage, CloseImage, Image1, Label9, Label10, RzURLLabel4, RzURLLabel1,
// LabHomePage, LabEmail, OKButton, Memo1). The pictures exist from its
// creation, the icon's picture and the texts (captions, links and memo) from
// its first showing on.
#pragma once

#include <QDialog>

struct TSharedBitmaps;
class TClosePicture;
class QLabel;
class QPlainTextEdit;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // Creation uses AboutBitmap, OkUpBitmap and OkDownBitmap.
    explicit TAboutBox(const TSharedBitmaps& bitmaps, QWidget* parent = nullptr);
    // Shows the window modally; returns when it closes (result 1).
    int ShowModal();

    void setVisible(bool visible) override;

private:
    void FormCreate();
    void CreatePictures();
    void LoadIcon();
    void EnsureTexts();
    void CreateCaptions();
    void CreateLinks();
    void CreateMemo();

    const TSharedBitmaps& bitmaps_;
    TClosePicture* closeImage_ = nullptr;
    QLabel* icon_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};
