#pragma once
// The editor's real main window for the corpus tests that drive it through its menus and
// dialogs: shown on a temporary application folder of its own, with the settings database
// the editor makes, the frame hooks as a fresh program has them, no models folder, and the
// file dialogs starting in the temporary folder.
#include "editor/app/mainwindow.h"
#include "tests/support/patience.h"
#include "editor/core/applicationglobals.h"
#include "editor/core/framehooks.h"
#include "editor/core/settingsstore.h"
#include "tests/support/testenv.h"

#include <QtTest>

#include <memory>

namespace corpus {

// False when the window was not shown.
inline bool openEditorWindow(std::unique_ptr<brvtest::TestEnv> &env, std::unique_ptr<MainWindow> &window)
{
    frameHooks() = FrameHooks();
    setModelsFolder(QString());
    env = std::make_unique<brvtest::TestEnv>();
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsCreator().createEditorSettingsDatabase(env->path(QStringLiteral("Settings.db")));
    closeSettingsConnection(ConnectionKinds::Settings);
    window = std::make_unique<MainWindow>();
    window->resize(900, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), brvtest::kPatienceMs))
        return false;
    setLastFolder(env->tempDir());
    return true;
}

// After a test: the window is closed and goes, then the application folder.
inline void closeEditorWindow(std::unique_ptr<MainWindow> &window, std::unique_ptr<brvtest::TestEnv> &env)
{
    if (window)
        window->close();
    window.reset();
    env.reset();
}

} // namespace corpus
