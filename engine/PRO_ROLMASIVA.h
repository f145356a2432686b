#pragma once
// "Asignación masiva Roles de descansos.": gives the listed employees (by filters or from a CSV
// file) one rest-day rotation and regenerates their programming from it.
#include "engine/RolMasiva.h"

#include <QDialog>

class nButton;
class nGrid;
class nLabel;
class nText;

class PRO_ROLMASIVA : public QDialog {
    Q_OBJECT
public:
    explicit PRO_ROLMASIVA(QWidget* parent = nullptr);

    nLabel* lblCaption;
    nText* nText1;        // "Rol a asignar"
    nText* txtFecha;      // from which date the rotation applies
    nText* stxt[9];       // selection filters (7 unused)
    nGrid* nGrid1;
    nLabel* lblRegs;
    nButton* nButton2;    // "Cargar CSV"
    nButton* nButton1[3]; // list, generate, close

    void FillGrid();
    void leerCsv(const QString& archivo);
    void generar();
    QList<long> empleados() const;

private:
    void mostrar(const QList<RolMasiva::Empleado>& lista);
};
