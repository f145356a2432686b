#pragma once
// Before a rotation's programming is generated or deleted: lists the rotation's employees that
// already have rest-day programming from the start date on, to continue or cancel.
#include <QDate>
#include <QDialog>

class nButton;
class nGrid;

class PRO_EMPROLES : public QDialog {
    Q_OBJECT
public:
    explicit PRO_EMPROLES(QWidget* parent = nullptr);

    // True when the caller must stop (the user cancelled in the dialog).
    static bool Doit(long rol, const QDate& inicio, QWidget* parent = nullptr);
    // The delete variant: for one employee (empleado > 0) nothing is asked or shown.
    static bool DoitDelete(long rol, const QDate& inicio, const QDate& fin, long empleado, QWidget* parent = nullptr);

    nGrid* nGrid1;
    nButton* nButton1;
    nButton* nButton2;

private:
    bool ejecutar(long rol, const QDate& inicio, long empleado);
    bool m_cancelado = false;
};
