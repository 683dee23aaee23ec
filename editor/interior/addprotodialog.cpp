/*
 * Lets the user pick a prototype by name, with its picture beside the list, and places the one
 * picked. Each name carries its protoInfos() key, which both the picture lookup and the placement
 * read back. With an empty library the constructor warns and returns before making the lists, and
 * exec() then gives 0 without opening the dialog. OK gives 1 after the placement, or 0 when no
 * entry is current.
 */
#include "editor/interior/addprotodialog.h"
#include "common/picturefile.h"

#include "editor/core/applicationglobals.h"
#include "editor/interior/protoplacement.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

AddProtoDialog::AddProtoDialog() : QDialog(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (protoInfos().isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), QStringLiteral("Пустая библиотека прототипов."),
                             QMessageBox::Ok);
        m_empty = true;
        close();
        return;
    }
    pictureList = new QListWidget;
    pictureList->setObjectName(QStringLiteral("pictureList"));
    pictureList->setViewMode(QListView::IconMode);
    pictureList->setFixedSize(320, 320);
    pictureList->setIconSize(QSize(300, 300));

    prototypeList = new QListWidget;
    prototypeList->setObjectName(QStringLiteral("prototypeList"));
    prototypeList->setUniformItemSizes(true);
    prototypeList->setSortingEnabled(true);
    for (auto it = protoInfos().cbegin(); it != protoInfos().cend(); ++it) {
        auto *item = new QListWidgetItem(it.value().protoName);
        // Sorting by name breaks the link between row and library order, so the key travels with
        // the entry.
        item->setData(Qt::UserRole, it.key());
        prototypeList->addItem(item);
    }
    connect(prototypeList, &QListWidget::currentItemChanged, this, &AddProtoDialog::changeSelectedName);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddProtoDialog::execandquit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto *lists = new QHBoxLayout;
    lists->addWidget(prototypeList);
    lists->addWidget(pictureList);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(5);
    layout->addLayout(lists);
    layout->addWidget(buttons);
    setLayout(layout);
    setWindowIcon(QIcon(QStringLiteral(":/Brelvik/icons/Resurs/MainWindow.png")));
    setWindowTitle(QStringLiteral("Добавление прототипа"));
}

// With WA_DeleteOnClose set, QDialog::exec() deletes the dialog before returning, so it has to be
// created on the heap and not touched after that call.
int AddProtoDialog::exec()
{
    if (m_empty) {
        setResult(0);
        return 0;
    }
    return QDialog::exec();
}

void AddProtoDialog::changeSelectedName(QListWidgetItem *current, QListWidgetItem *)
{
    // Cleared ahead of the early returns, so that a prototype without a picture does not leave the
    // previous one on show.
    pictureList->clear();
    if (!current)
        return;
    const ProtoInfo info = protoInfos().value(current->data(Qt::UserRole).toInt());
    if (info.protoPic.isEmpty())
        return;
    auto *entry = new QListWidgetItem;
    // The picture is looked for beside the library file: "lib/rooms.dat" with "chair.png" gives
    // "lib/chair.png". If it is not there, the entry is still added, without an icon.
    const QString file = QFileInfo(info.libraryFile).path() + QLatin1Char('/') + info.protoPic;
    if (QFile::exists(file))
        entry->setIcon(QIcon(QPixmap::fromImage(brv::readPicture(file))));
    pictureList->addItem(entry);
}

void AddProtoDialog::execandquit()
{
    // The entry the list marks as current is the one chosen, selected or not: the list makes its
    // first entry current when it takes the focus, and the user sees it marked.
    const QListWidgetItem *chosen = prototypeList->currentItem();
    if (!chosen) {
        done(0);
        return;
    }
    placePrototype(chosen->data(Qt::UserRole).toInt());
    done(1);
}
