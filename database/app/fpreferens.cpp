/*
 * Shows the table of program paths and saves the edited ones. Rows are read by loadTable(); typed
 * or picked paths wait in the model until ApplyChanges() writes them to the settings database.
 * Closing by button, Escape or window frame ends in closeEvent(), which offers to save what is
 * still waiting. The edits are dropped from the model only after a successful save, and
 * closeEvent() relies on that to notice a failed one.
 */
#include "database/app/fpreferens.h"
#include "tablekit/windowfit.h"

#include "database/app/formwidgets.h"
#include "database/app/referencedialog.h"
#include "database/app/referencetable.h"
#include "database/data/connections.h"
#include "database/data/globals.h"
#include "tablekit/mymodel.h"
#include "tablekit/rowchanges.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Both numbers follow the column order of the SELECT in loadTable(): Sort 0, Name 1, Description
// 2, Path 3. The button column is inserted behind them as 4, so a change to the SELECT must change
// these too.
const int kPathColumn = 3;
const int kButtonColumn = 4;
} // namespace

FPreferens::FPreferens() : QDialog(nullptr), m_model(new MyModel(nullptr))
{
    brv::setFormLook(this, QStringLiteral("FPreferens"), QStringLiteral("Настройка путей программы"), QSize(600, 400));

    auto *vertical = new QVBoxLayout(this);
    auto *head = new QHBoxLayout();
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("label_2"));
    picture->setFixedSize(81, 76);
    picture->setPixmap(QPixmap(QStringLiteral(":/w_icons/Resurs/f_settings.png")));
    auto *caption = new QLabel(QStringLiteral("Настройка путей программы"), this);
    caption->setObjectName(QStringLiteral("label"));
    QFont captionFont = caption->font();
    captionFont.setPointSize(18);
    caption->setFont(captionFont);
    head->addWidget(picture);
    head->addWidget(caption);
    vertical->addLayout(head);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    vertical->addWidget(line);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("tableView"));
    brv::ReferenceTableDialog::styleTableView(m_view);
    m_view->horizontalHeader()->setStretchLastSection(false);
    vertical->addWidget(m_view);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    m_apply = new QPushButton(QStringLiteral("Применить"), this);
    m_apply->setObjectName(QStringLiteral("Apply"));
    m_close = new QPushButton(QStringLiteral("Закрыть"), this);
    m_close->setObjectName(QStringLiteral("Close"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_close);
    vertical->addLayout(buttons);

    m_model->columnSet = {kPathColumn};
    loadTable();
    m_view->setModel(m_model);
    // Sort and Name stay in the model though hidden: the save finds its row by Sort, and
    // clickedAct() reads Name to tell a program from a folder.
    m_view->setColumnHidden(0, true);
    m_view->setColumnHidden(1, true);
    brv::fitColumnsToContents(m_view);

    connect(m_view, &QTableView::clicked, this, &FPreferens::clickedAct);
    connect(m_close, &QPushButton::clicked, this, &FPreferens::close);
    connect(m_apply, &QPushButton::clicked, this, [this]() { ApplyChanges(false); });
}

FPreferens::~FPreferens()
{
    // The model was made without a parent, so it is deleted here; the view is a child of the
    // dialog and goes later with the base class.
    m_model->clear();
    delete m_model;
}

void FPreferens::loadTable()
{
    // The settings path doubles as the connection name; false keeps Qt from opening the connection
    // as a side effect of the lookup.
    m_model->setQuery(QStringLiteral("SELECT Sort,Name,Description,Path FROM CurrentPath;"), QSqlDatabase::database(brv::settingsDbPath(), false));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Параметр"), Qt::EditRole);
    m_model->setHeaderData(kPathColumn, Qt::Horizontal, QStringLiteral("Путь"), Qt::EditRole);
    // The query gives columns 0 to 3, so the extra column lands at 4, where clickedAct() expects
    // its button.
    m_model->insertColumns(kButtonColumn, 1);
    m_model->columnTexts.insert(kButtonColumn, QStringLiteral("..."));
}

void FPreferens::clickedAct(QModelIndex index)
{
    if (!index.isValid() || index.column() != kButtonColumn)
        return;
    const QSqlRecord record = m_model->record(index.row());
    const QString name = record.value(QStringLiteral("Name")).toString();
    const QString description = record.value(QStringLiteral("Description")).toString();
    const QString path = record.value(QStringLiteral("Path")).toString();

    QFileDialog dialog(this, description, path);
    // The EditorPath row names a program file; the other rows name folders and get the folder-only
    // dialog.
    const bool program = name == QLatin1String("EditorPath");
    if (program) {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Programs on this system carry no extension; the filter offers every executable file.
        dialog.setNameFilter(QStringLiteral("Исполняемые файлы (*)"));
    } else {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString chosen = dialog.selectedFiles().first();
    // Folders are stored with a final slash because file names are appended to them: a picked
    // "/data/models" is kept as "/data/models/". A program path is left as picked.
    if (!program && !chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    const QModelIndex pathCell = m_model->index(index.row(), kPathColumn);
    // The pick goes into the same cache as unsaved edits and is not written yet; dataChanged makes
    // the view repaint the cell.
    m_model->editCache.insert(pathCell, chosen);
    emit m_model->dataChanged(pathCell, pathCell);
}

void FPreferens::ApplyChanges(const bool &exit)
{
    // A cell editor still open holds text the model has not received, so it is committed before
    // the model is asked for changes.
    brv::commitOpenEditor(m_view);
    if (!m_model->hasChanges(true))
        return;
    // Only the folders the user changed, each where the row still holds what the dialog read.
    const brv::RowSave save = brv::modelChanges(m_model, true, QStringLiteral("CurrentPath"), QStringLiteral("Sort"),
                                                {QStringLiteral("Path"), QStringLiteral("Name")}, 2);
    // A failed or cancelled save has written nothing; the edits stay for another try.
    if (!brv::stored(brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("пути программы"))))
        return;
    m_model->editCache.clear();
    m_model->changed = false;
    // With exit set the dialog is about to close and the reload is skipped. Otherwise the reload
    // builds the columns anew, so hiding and widths are applied again.
    if (!exit) {
        loadTable();
        m_view->setColumnHidden(0, true);
        m_view->setColumnHidden(1, true);
        brv::fitColumnsToContents(m_view);
    }
}

void FPreferens::closeEvent(QCloseEvent *event)
{
    brv::commitOpenEditor(m_view);
    if (m_model->hasChanges(true)
        && brv::askToSave(this, QStringLiteral("Были внесены изменения в настройках путей программы.\nСохранить их?"))) {
        // ApplyChanges() returns nothing, so success is read from the model: a saved model has no
        // changes left. Answering no skips this block, and the edits go with the dialog.
        ApplyChanges(true);
        if (m_model->hasChanges(true)) { // the save failed: keep the dialog and its edits
            event->ignore();
            return;
        }
    }
    event->accept();
}

void FPreferens::reject()
{
    // Escape arrives here, and close() sends it through closeEvent() and its question.
    // closeEvent() does not call the base version, which would call reject() again.
    close();
}
