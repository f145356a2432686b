#pragma once
// "Buscar empleado": steps through the rows of one employee in a capture grid (employee number
// in column 1). It searches the rows shown; it reads no table.
#include <QDialog>

class nButton;
class nGrid;
class nText;

class NOM_CAPTURA_INDUSTRIAL_FIND : public QDialog {
    Q_OBJECT
public:
    explicit NOM_CAPTURA_INDUSTRIAL_FIND(nGrid* grid, QWidget* parent = nullptr);

    nText* RtxtBox1 = nullptr;
    nButton* cmdFirst = nullptr;
    nButton* cmdPrevious = nullptr;
    nButton* cmdNext = nullptr;
    nButton* cmdLast = nullptr;
    nButton* Command2 = nullptr;

    // First, previous, next and last row of the typed employee; false when none (a beep; the
    // first one also says so).
    bool Buscar();
    bool anterior();
    bool siguiente();
    bool ultimo();
    // A key typed on a button: P first, U last, A previous, S next, T close; Escape back to the box.
    void verificateclas(int tecla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    long empleado() const;
    bool coincide(long fila, long emp) const;
    void SetSeleccion(long fila);
    nGrid* m_grid;
    bool m_ocupado = false;
    int m_teclaSalida = 0; // 13 or 27 when the number box is being left by that key
};
