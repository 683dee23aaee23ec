#pragma once
// Records that the settings loaders read from Settings.db and hand to the program-wide
// state.

#include <QString>
#include <QVector>

// One row of table Room.
struct RoomParameter
{
    double Par = 0.0; // the parameter's value
    int RoomID = 0;   // the parameter's number
};

// One saved view (table Views) with the item codes it hides (table ViewItems).
struct ViewPreset
{
    QString Name;
    double XV = 0.0; // view direction
    double YV = 0.0;
    double ZV = 0.0;
    QVector<int> hiddenItemCodes; // view-filter codes hidden in this view (CurrFilter off)
    int ViewID = 0;
    bool CurrView = false;   // keep the current direction
    bool Persp = false;      // perspective projection
    bool CurrFilter = false; // keep the current view filter
};
