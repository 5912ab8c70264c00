// The owner given to dialogs shown without a parent window. (The skip
// states themselves need a real X server and window manager: the desktop
// end-to-end tests check them.)
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "NoTaskbar.h"
#include "WindowFixture.h"

TEST(NoTaskbarTest, DialogsWithoutAParentWindowGetTheOwnerOthersKeepTheirs) {
    KeepWindowsOffTaskbar();
    QWidget owner;
    QWidget elsewhere;
    owner.show();
    elsewhere.show();
    SetDialogOwner(&owner);

    QDialog parentless;
    QDialog child(&elsewhere);
    QWidget plainWindow;
    for (QWidget* window : {static_cast<QWidget*>(&parentless), static_cast<QWidget*>(&child), &plainWindow})
        window->show();
    EXPECT_EQ(parentless.windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(child.windowHandle()->transientParent(), elsewhere.windowHandle());
    EXPECT_EQ(plainWindow.windowHandle()->transientParent(), nullptr);

    // The owner gone, a dialog shown later stays as it is.
    SetDialogOwner(nullptr);
    QDialog later;
    later.show();
    EXPECT_EQ(later.windowHandle()->transientParent(), nullptr);
}
