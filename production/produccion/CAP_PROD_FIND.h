#pragma once
// Finds an employee among the lines of the production capture grid.
#include <QDialog>

class nButton;
class nGrid;
class nText;

class CAP_PROD_FIND : public QDialog {
    Q_OBJECT
public:
    CAP_PROD_FIND(nGrid* grid, QWidget* parent = nullptr);

    enum class Modo { Primero, Anterior, Siguiente, Ultimo };
    // The row found (made current), or 0. "<<" without a match says so; the others only beep.
    long Buscar(Modo modo);
    nText* empleado() const { return RtxtBox1; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    nGrid* m_grid;
    nText* RtxtBox1;
    nButton* cmdFirst;
    nButton* cmdPrevious;
    nButton* cmdNext;
    nButton* cmdLast;
    nButton* Command2;
    bool m_avisando = false;
};
