#pragma once
// The two dialogs around pictures: the plate a picture file is placed on (its size in
// millimetres and its plane), and the size and quality of a raster export of the view.

#include <QDialog>

namespace Ui {
class FAddImage;
class FImageSize;
}

class AppendImage : public QDialog
{
    Q_OBJECT
public:
    // The caller deletes the dialog after exec; exec returns 1 when a plane was chosen.
    explicit AppendImage(const QString &imageFile);
    ~AppendImage() override;

    // False when the file could not be read as a picture; exec then refuses it at once.
    bool pictureLoaded() const { return m_loaded; }
    int exec() override;

    int plane = 0; // 1 floor (XY), 2 front wall (XZ), 3 side wall (YZ); 0 while none was chosen
    int sizeX = 0;
    int sizeY = 0;

private slots:
    void on_aspectRatio_clicked(bool checked);
    void on_aImageSizeX_valueChanged(int value);
    void on_aImageSizeY_valueChanged(int value);
    void on_Bottom_clicked();
    void on_Front_clicked();
    void on_Left_clicked();

private:
    void showSizes();

    Ui::FAddImage *ui;
    QString m_file;
    QString m_problem; // why the picture could not be read
    double m_aspect = 1.0;
    bool m_loaded = false;
};

class GetImageSizes : public QDialog
{
    Q_OBJECT
public:
    GetImageSizes();
    ~GetImageSizes() override;

    bool screenSize = true;
    bool directCapture = true;
    int imageWidth = 0;
    int imageHeight = 0;
    int quality = -1;

public slots:
    void changeImageSize(const int &index);
    void enableScreenBox(const bool &checked);
    void enableManualBox(const bool &checked);
    void accept() override;

private:
    Ui::FImageSize *ui;
};
