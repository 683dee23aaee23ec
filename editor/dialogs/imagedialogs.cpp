/*
 * Two modal dialogs that leave their results in public members for the caller to read after exec.
 * The first reads a picture, derives a starting size from its pixels and keeps width and height in
 * proportion while the ratio box is checked; one of three plane buttons ends it. The second
 * collects its fields only in accept. Both first have a number still being typed committed, and
 * stay open when it is refused.
 */
#include "editor/dialogs/imagedialogs.h"

#include "common/picturefile.h"

#include "editor/dialogs/rotatedialog.h"
#include "tablekit/numberfields.h"
#include "ui_FAddImage.h"
#include "ui_FImageSize.h"

#include <QDir>
#include <QPixmap>

// ---- insert picture ---------------------------------------------------------------------

namespace {

// Proportional value of a size change, kept within the spin boxes' range.
int proportional(double value)
{
    // The fraction is cut, and a result below 1 is raised to 1: 250.5 gives 250, 0.4 gives 1.
    return qBound(1, int(value), 16384);
}

} // namespace

AppendImage::AppendImage(const QString &imageFile)
    : QDialog(nullptr), ui(new Ui::FAddImage), m_file(imageFile)
{
    ui->setupUi(this);
    // The sizes are typed numbers like any other: said when refused, never a key dropped.
    ui->aImageSizeX->setField(QStringLiteral("Размер изображения по X, мм"), 1, 16384);
    ui->aImageSizeY->setField(QStringLiteral("Размер изображения по Y, мм"), 1, 16384);
    const QPixmap picture = QPixmap::fromImage(brv::readPicture(imageFile, &m_problem));
    m_loaded = !picture.isNull() && picture.width() > 0 && picture.height() > 0;
    sizeX = picture.width();
    sizeY = picture.height();
    if (m_loaded)
        ui->imgPreview->setPixmap(picture.scaled(150, 150, Qt::KeepAspectRatio, Qt::FastTransformation));
    // The longer side is brought down to 2000 and the other follows: 4000 x 3000 becomes 2000 x
    // 1500. The product is formed in 64 bits so that large pictures do not overflow int.
    if (sizeX > 2000 || sizeY > 2000) {
        if (sizeX >= sizeY) {
            sizeY = int(qint64(sizeY) * 2000 / sizeX);
            sizeX = 2000;
        } else {
            sizeX = int(qint64(sizeX) * 2000 / sizeY);
            sizeY = 2000;
        }
    }
    // A very narrow picture can be scaled to 0 (5000 x 2 gives 2 * 2000 / 5000 = 0), and an
    // unreadable one has size 0 x 0. Raising both sides to 1 keeps the division below valid.
    sizeX = qMax(1, sizeX);
    sizeY = qMax(1, sizeY);
    m_aspect = double(sizeX) / double(sizeY);
    showSizes();
}

AppendImage::~AppendImage()
{
    delete ui;
}

int AppendImage::exec()
{
    // Without a picture there is no proportion and nothing to show on the plate.
    if (!m_loaded) {
        showDialogError(brv::pictureRefusal(m_file, m_problem));
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void AppendImage::showSizes()
{
    // Without the blockers, setting one field would run its valueChanged slot, which could
    // recompute the other size from the ratio.
    const QSignalBlocker x(ui->aImageSizeX), y(ui->aImageSizeY);
    ui->aImageSizeX->setValue(sizeX);
    ui->aImageSizeY->setValue(sizeY);
}

// The ratio is the one fixed in the constructor, not that of the present fields. For a picture of
// 2000 x 1000 it is 2, so a width of 501 gives a height of 250.
void AppendImage::on_aImageSizeX_valueChanged(int value)
{
    sizeX = value;
    if (!ui->aspectRatio->isChecked())
        return;
    sizeY = proportional(value / m_aspect);
    const QSignalBlocker y(ui->aImageSizeY);
    ui->aImageSizeY->setValue(sizeY);
}

void AppendImage::on_aImageSizeY_valueChanged(int value)
{
    sizeY = value;
    if (!ui->aspectRatio->isChecked())
        return;
    sizeX = proportional(value * m_aspect);
    const QSignalBlocker x(ui->aImageSizeX);
    ui->aImageSizeX->setValue(sizeX);
}

void AppendImage::on_aspectRatio_clicked(bool checked)
{
    // When the ratio is switched on again the width is kept and the height is recomputed from it.
    if (checked)
        on_aImageSizeX_valueChanged(sizeX);
}

void AppendImage::on_Bottom_clicked()
{
    // A refused number leaves plane as it was and the dialog open; otherwise plane is set before
    // done ends exec with 1.
    if (!brv::commitTypedNumbers(this))
        return;
    plane = 1;
    done(1);
}

void AppendImage::on_Front_clicked()
{
    if (!brv::commitTypedNumbers(this))
        return;
    plane = 2;
    done(1);
}

void AppendImage::on_Left_clicked()
{
    if (!brv::commitTypedNumbers(this))
        return;
    plane = 3;
    done(1);
}

// ---- size of a raster export ---------------------------------------------------------------

GetImageSizes::GetImageSizes()
    : QDialog(nullptr), ui(new Ui::FImageSize)
{
    ui->setupUi(this);
    ui->aImageSizeX->setField(QStringLiteral("Размер изображения по X, пикселей"), 1, 16384);
    ui->aImageSizeY->setField(QStringLiteral("Размер изображения по Y, пикселей"), 1, 16384);
    ui->qualityBox->setField(QStringLiteral("Качество изображения"), -1, 100);
    connect(ui->aImageSizes, QOverload<int>::of(&QComboBox::activated), this, &GetImageSizes::changeImageSize);
    connect(ui->screenBox, &QGroupBox::clicked, this, &GetImageSizes::enableScreenBox);
    connect(ui->manualBox, &QGroupBox::clicked, this, &GetImageSizes::enableManualBox);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &GetImageSizes::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &GetImageSizes::reject);
}

GetImageSizes::~GetImageSizes()
{
    delete ui;
}

void GetImageSizes::changeImageSize(const int &index)
{
    static const int sizes[] = {250, 500, 1000, 2000};
    // Indexes 0 to 3 pick from the table, any other gives 4000. The presets are square, so both
    // fields get the same value.
    const int size = index >= 0 && index < 4 ? sizes[index] : 4000;
    imageWidth = size;
    ui->aImageSizeX->setValue(size);
    ui->aImageSizeY->setValue(size);
}

// clicked is emitted for the user's action only, so setChecked on the other group does not call
// back into enableManualBox.
void GetImageSizes::enableScreenBox(const bool &checked)
{
    // Exactly one of the two groups is checked: a group is left by checking the other.
    if (checked)
        ui->manualBox->setChecked(false);
    else
        ui->screenBox->setChecked(true);
}

void GetImageSizes::enableManualBox(const bool &checked)
{
    if (checked)
        ui->screenBox->setChecked(false);
    else
        ui->manualBox->setChecked(true);
}

void GetImageSizes::accept()
{
    // A number still being typed is taken first; a refused one keeps the dialog open.
    if (!brv::commitTypedNumbers(this))
        return;
    // The members are filled from the widgets here, so width and height are set even when the
    // screen group is the checked one.
    screenSize = ui->screenBox->isChecked();
    directCapture = ui->x1->isChecked();
    imageWidth = ui->aImageSizeX->value();
    imageHeight = ui->aImageSizeY->value();
    quality = ui->qualityBox->value();
    QDialog::accept();
}
