// The arrangement of the tool panels with the window's geometry: in ".pan" files the user
// names, and as the default layout of Settings.db restored at every start.
//
// A ".pan" file holds the length of the geometry blob, the geometry blob and the panel
// state blob. The length is one byte; a blob of 255 bytes or more (which Qt's geometry
// never reaches today) is marked by the byte 255 followed by its length in four bytes, so
// that no length is ever cut to its low byte.
#include "editor/app/mainwindow.h"
#include "common/fileopen.h"

#include "editor/app/configdialog.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/settingsstore.h"

#include "common/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QToolBar>
#include <QtEndian>

namespace {

const QString kPanelFilter = QStringLiteral("Параметры панелей (*.pan)");
const uchar kLongLength = 255;

QString settingsFile()
{
    return appFolder() + QStringLiteral("/Settings.db");
}

// The first selected file of a dialog run modally; empty when it was cancelled.
QString chooseFile(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QByteArray lengthBytes(int length)
{
    if (length < kLongLength)
        return QByteArray(1, char(length));
    uchar bytes[4];
    qToBigEndian(quint32(length), bytes);
    return QByteArray(1, char(kLongLength)) + QByteArray(reinterpret_cast<const char *>(bytes), 4);
}

// -1 when the file ends before the length.
int readLength(QFile &file)
{
    char first = 0;
    if (!file.getChar(&first))
        return -1;
    if (uchar(first) != kLongLength)
        return uchar(first);
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return -1;
    const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()));
    return length > quint32(file.size()) ? -1 : int(length);
}

// Qt restores a panel state by the counts written in it, without weighing them against
// the bytes that follow: a file that says two thousand million tool bar lines keeps the
// program busy for minutes. The state is walked here first, in the form this window
// writes it (Qt 5's version marker, a dock section without dock areas, the tool bar
// section of the extended form), and refused when a count cannot be held by the bytes left.
class PanelStateReader
{
public:
    explicit PanelStateReader(const QByteArray &state) : m_data(state) {}

    bool plausible()
    {
        qint32 marker = 0, version = 0;
        if (!readInt(&marker) || !readInt(&version) || marker != 0xff || version != 0)
            return false;
        bool toolBars = false;
        while (m_at < m_data.size()) {
            const uchar section = uchar(m_data.at(m_at++));
            if (section == kDockSection) {
                // The window has no dock widgets: no dock area, then the central widget's
                // size and the four corners.
                qint32 areas = -1;
                if (!readInt(&areas) || areas != 0 || !skip(2 * 4 + 4 * 4))
                    return false;
            } else if (section == kToolBarSection && !toolBars) {
                toolBars = true;
                if (!toolBarSection())
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    static const uchar kDockSection = 0xfd;
    static const uchar kToolBarSection = 0xfc;
    // The least one tool bar entry takes: a name's length, shown, position, size, geometry.
    static const int kLeastToolBar = 4 + 1 + 4 + 4 + 8;

    int left() const { return m_data.size() - m_at; }

    bool readInt(qint32 *value)
    {
        if (left() < 4)
            return false;
        *value = qFromBigEndian<qint32>(reinterpret_cast<const uchar *>(m_data.constData() + m_at));
        m_at += 4;
        return true;
    }

    bool skip(int bytes)
    {
        if (bytes < 0 || left() < bytes)
            return false;
        m_at += bytes;
        return true;
    }

    bool toolBarSection()
    {
        qint32 lines = -1;
        if (!readInt(&lines) || lines < 0 || lines > left() / 8)
            return false;
        for (qint32 line = 0; line < lines; ++line) {
            qint32 side = -1, count = -1;
            if (!readInt(&side) || side < 0 || side > 3 || !readInt(&count) || count < 0
                || count > left() / kLeastToolBar)
                return false;
            for (qint32 bar = 0; bar < count; ++bar) {
                qint32 nameBytes = 0;
                if (!readInt(&nameBytes))
                    return false;
                // A null name is written as 0xffffffff; any other length is in bytes.
                if (nameBytes != -1 && (nameBytes < 0 || nameBytes % 2 != 0 || !skip(nameBytes)))
                    return false;
                if (!skip(1 + 4 + 4 + 8))
                    return false;
            }
        }
        return true;
    }

    const QByteArray m_data;
    int m_at = 0;
};

bool plausiblePanelState(const QByteArray &state)
{
    return PanelStateReader(state).plausible();
}

} // namespace

void MainWindow::savePanels()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить расположение панелей как..."), lastFolder(), kPanelFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString chosen = chooseFile(dialog);
    if (chosen.isEmpty())
        return;
    QString name = chosen;
    if (!name.endsWith(QLatin1String(".pan")))
        name += QStringLiteral(".pan");

    const QByteArray geometry = saveGeometry();
    const QByteArray state = saveState(0);
    QString reason;
    if (!brv::writeFileAtomically(name, lengthBytes(geometry.size()) + geometry + state, &reason))
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка записи в %1\n%2").arg(name, reason));
}

void MainWindow::loadPanels()
{
    QFileDialog dialog(this, QStringLiteral("Загрузить расположение панелей..."), QDir::currentPath(), kPanelFilter);
    const QString name = chooseFile(dialog);
    if (name.isEmpty())
        return;
    QFile file(name);
    QString problem;
    if (!brv::openForReading(file, brv::kMaxTextFileBytes, &problem)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Ошибка при чтении %1\n%2").arg(name, problem));
        return;
    }
    const int length = readLength(file);
    const QByteArray geometry = length < 0 ? QByteArray() : file.read(length);
    const QByteArray state = file.readAll();
    const bool read = length >= 0 && geometry.size() == length && plausiblePanelState(state)
                      && restoreGeometry(geometry) && restoreState(state, 0);
    if (!read)
        QMessageBox::warning(this, QStringLiteral("Ошибка"), QStringLiteral("Ошибка при чтении ") + name);
}

void MainWindow::saveDefPanels()
{
    const QByteArray geometry = saveGeometry();
    const QByteArray state = saveState(0);
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsWriter().saveDefaultPanels(settingsFile(), geometry, state);
    closeSettingsConnection(ConnectionKinds::Settings);
}

void MainWindow::loadDefPanels()
{
    QByteArray geometry;
    QByteArray state;
    // Settings the start could not make were said then; the panels stay as they are.
    if (!QFileInfo::exists(settingsFile()))
        return;
    openSettingsConnection(ConnectionKinds::Settings);
    SettingsStore().loadDefaultPanels(settingsFile(), geometry, state);
    closeSettingsConnection(ConnectionKinds::Settings);
    restoreGeometry(geometry);
    if (plausiblePanelState(state))
        restoreState(state, 0);
}

QBitArray MainWindow::panelVisibility() const
{
    QBitArray bits(PanelCount + 1, true);
    for (int i = 0; i < PanelCount; ++i)
        bits.setBit(i, m_panels.value(i) && m_panels.value(i)->isVisible());
    return bits;
}

void MainWindow::setPanelVisible(const uchar &panel, const uchar &visible)
{
    if (panel == 255) {
        saveDefPanels();
        return;
    }
    if (panel < PanelCount && m_panels.value(panel))
        m_panels.value(panel)->setVisible(visible != 0);
}

void MainWindow::on_actionSetup_triggered()
{
    ConfigDialog dialog;
    dialog.exec();
}
