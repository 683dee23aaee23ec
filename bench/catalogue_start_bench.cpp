// The model catalogue's first start on a folder of many models, as the editor shows it: how
// long the panel holds the start (its constructor, the listing) and how long until every
// thumbnail is on its model, the first time (each made and stored) and the next (read from
// the cache); beside it, what making every thumbnail of the folder at once, as the listing
// used to before it was shown, holds the start. Figures, not a test: it never fails.
//
// Usage: bench_catalogue_start [models, default 2000]

#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"
#include "editor/core/thumbnailcache.h"
#include "editor/interior/modelcatalogue.h"
#include "tests/support/editorfixture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

struct Start
{
    double held = 0; // ms until the panel is made and shown
    double all = 0;  // ms until every thumbnail is on its model
    int icons = 0;
};

Start start(const QString &folder)
{
    Start result;
    QElapsedTimer clock;
    clock.start();
    AddObjects panel(folder);
    panel.show();
    result.held = clock.nsecsElapsed() / 1e6;
    while (panel.thumbnailsPending() > 0)
        QApplication::processEvents();
    result.all = clock.nsecsElapsed() / 1e6;
    auto *list = panel.findChild<ListBox *>();
    for (int i = 0; i < list->count(); ++i)
        result.icons += list->item(i)->icon().isNull() ? 0 : 1;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    brvtest::EditorFixture editor;
    editor.start();
    const QString models = editor.env->path(QStringLiteral("models"));
    const QString folder = models + QStringLiteral("/Много");
    QDir().mkpath(folder);
    const QString source = QStringLiteral(BRV_SHIPPED_DIR "/Модели/Мебель/Стул.xml");
    for (int i = 0; i < count; ++i) {
        if (!QFile::copy(source, folder + QStringLiteral("/Стул %1.xml").arg(i, 4, 10, QLatin1Char('0')))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 1;
        }
    }
    setModelsFolder(models);
    std::printf("catalogue of %d models (shipped chair)\n", count);

    QFile::remove(thumbnailCacheFile());
    const Start first = start(folder);
    const Start next = start(folder);
    std::printf("  first start: held %.0f ms, every thumbnail on its model after %.0f ms (%d with a picture)\n",
                first.held, first.all, first.icons);
    std::printf("  next start:  held %.0f ms, every thumbnail on its model after %.0f ms\n", next.held, next.all);

    // Every thumbnail of the folder made at once before the panel is shown.
    QFile::remove(thumbnailCacheFile());
    QVector<ThumbnailRequest> requests;
    for (const QString &file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QString path = folder + QLatin1Char('/') + file;
        requests.append({path, thumbnailEditTime(path), 128, 128});
    }
    QElapsedTimer clock;
    clock.start();
    openSettingsConnection(ConnectionKinds::CacheImage);
    const int made = cachedThumbnails(thumbnailCacheFile(), requests).size();
    closeSettingsConnection(ConnectionKinds::CacheImage);
    const double atOnce = clock.nsecsElapsed() / 1e6;
    std::printf("  all made at once before showing (%d): held %.0f ms; first start held %.4f of that\n", made, atOnce,
                first.held / atOnce);
    editor.stop();
    return 0;
}
