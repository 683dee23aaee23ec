#pragma once
// The window of the text command "addProto": the prototypes of the attached libraries by
// name, the picture of the current one, and OK, which places a new piece of the selected
// prototype with its default values (one undo step) and ends with result 1. Cancel,
// Escape and closing end with 0 and place nothing. With no prototype loaded it warns
// "Пустая библиотека прототипов." and ends with 0 without being shown.

#include <QDialog>

class QListWidget;
class QListWidgetItem;

class AddProtoDialog : public QDialog
{
    Q_OBJECT
public:
    AddProtoDialog();

    // Runs the dialog modally; 0 at once when the constructor found nothing to offer.
    int exec() override;

public slots:
    void execandquit();
    void changeSelectedName(QListWidgetItem *current, QListWidgetItem *previous);

private:
    QListWidget *prototypeList = nullptr;
    QListWidget *pictureList = nullptr;
    bool m_empty = false;
};
