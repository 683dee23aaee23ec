// Boolean cuts: n boxes cut from a 2000 x 1000 x 20 plate and erased, run by the real editor
// program on a macro (with the display it is given, or offscreen), against the same cuts
// in a plain kernel loop. Prints both times, their ratio (the editor's cost over the
// kernel; should stay below 1.3) and the editor's peak memory.
//
//   bench_boolean_cuts [count]      default 200

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Shape.hxx>

#include <sys/resource.h>

#include <cstdio>

namespace {

// The hole i: a 40 x 40 box through the plate, twenty to a row.
void hole(int i, double &x, double &y)
{
    x = 30 + 100 * (i % 20);
    y = 30 + 100 * (i / 20 % 10) + (i / 200) * 10;
}

double kernelSeconds(int count)
{
    QElapsedTimer timer;
    timer.start();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(2000, 1000, 20)).Shape();
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        hole(i, x, y);
        const TopoDS_Shape tool = BRepPrimAPI_MakeBox(gp_Pnt(x, y, -1), gp_Pnt(x + 40, y + 40, 21)).Shape();
        BRepAlgoAPI_Cut cut(plate, tool);
        plate = cut.Shape();
    }
    return timer.nsecsElapsed() / 1e9;
}

QString macroText(int count)
{
    QString text = QStringLiteral("newdoc();\nbox(0,0,0,2000,1000,20,'plate');\n");
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        hole(i, x, y);
        text += QStringLiteral("box(%1,%2,-1,%3,%4,21,'h%5'); cut('plate','h%5'); erase('h%5');\n")
                    .arg(x)
                    .arg(y)
                    .arg(x + 40)
                    .arg(y + 40)
                    .arg(i);
    }
    return text + QStringLiteral("history('volume ' + Math.round(volume('plate')));\nquit();\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const QString editor = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/Brelvik"));
    if (!QFile::exists(editor)) {
        std::fprintf(stderr, "no editor at %s\n", qPrintable(editor));
        return 1;
    }
    QTemporaryDir folder;
    const QString macro = folder.filePath(QStringLiteral("cuts.smac"));
    QFile file(macro);
    file.open(QIODevice::WriteOnly);
    file.write("\xEF\xBB\xBF" + macroText(count).toUtf8());
    file.close();

    const double kernel = kernelSeconds(count);

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("brelvik.history=true"));
    run.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    run.start(editor, {macro});
    run.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const QString log = QString::fromUtf8(run.readAllStandardError());
    const int at = log.indexOf(QStringLiteral("volume "));
    std::printf("%d cuts: kernel loop %.1f s, editor %.1f s (exit %d, %s), editor/kernel %.2f, editor peak %ld MB\n", count,
                kernel, seconds, run.exitCode(), at < 0 ? "no result" : qPrintable(log.mid(at, log.indexOf('\n', at) - at)),
                seconds / kernel, usage.ru_maxrss / 1024);
    return 0;
}
