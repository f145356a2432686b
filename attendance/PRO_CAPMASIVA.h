#pragma once
// "Generación de autorización de horas extras": the same hours and reason for every listed
// employee on every date of a range, opened from the overtime windows' "Generar horas extras".
#include "engine/RolMasiva.h"

#include <QDialog>

class nButton;
class nGrid;
class nLabel;
class nText;

class PRO_CAPMASIVA : public QDialog {
    Q_OBJECT
public:
    explicit PRO_CAPMASIVA(QWidget* parent = nullptr);

    // Shows the dialog modally; true unless it was left with the cancel button.
    bool Doit();

    nLabel* lblCaption = nullptr;
    nText* ntext1[3] = {}; // 0 reason, 1 last date, 2 first date
    nText* stxt[8] = {};   // 0..6 selections, 7 hours
    nGrid* nGrid1 = nullptr;
    nLabel* lblRegs = nullptr;
    nButton* nButton1[3] = {}; // list, generate, cancel

    void FillGrid();
    // The generate button: checks the hours, asks, writes; true when it ran (the dialog closes).
    bool generar();
    QList<RolMasiva::Empleado> listados() const { return m_lista; }

private:
    QList<RolMasiva::Empleado> m_lista;
    bool m_cancelado = false;
};
