// Headers nearly every translation unit of the suite includes: parsed once, reused everywhere.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtSql>

#include <Standard_Handle.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <gp_Pnt.hxx>
#include <gp_Dir.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <TDF_Label.hxx>
#include <TDocStd_Document.hxx>
#include <AIS_InteractiveContext.hxx>
#include <V3d_View.hxx>
#endif
