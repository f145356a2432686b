#pragma once
// The shifts an employee may work on a date's weekday with their scheduled times, beside the
// manual punch editor; the day row's shift is the current row.
#include <QDate>
#include <QDialog>
#include <array>

class nButton;
class nGrid;
class nLabel;

class UT_TURNOSASIGNADOS : public QDialog {
    Q_OBJECT
public:
    explicit UT_TURNOSASIGNADOS(QWidget* parent = nullptr);

    // Shows the window modally for the employee, the date and the day row's shift.
    static void Doit(long empleado, const QDate& fecha, int turno, QWidget* parent = nullptr);
    // Stores the three values and fills the grid (what loading the window does).
    void cargar(long empleado, const QDate& fecha, int turno);

    nGrid* nGrid1 = nullptr;
    nLabel* lblCaption = nullptr;
    std::array<nButton*, 2> nButton1{};

private:
    void llenar();
    long m_empleado = 0;
    QDate m_fecha;
    int m_turno = 0;
};
