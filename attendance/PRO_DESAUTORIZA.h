#pragma once
// Worked rest days (mode 1) and worked holidays (mode 2) of one date, marked as authorised or
// withdrawn employee by employee. The per-date overtime window without hours, rounding or mass
// capture; the mode comes from the navigation engine through setVupsi.
#include "attendance/PRO_HORASEXTRASAUT.h"

class PRO_DESAUTORIZA : public PRO_HORASEXTRASAUT {
    Q_OBJECT
public:
    explicit PRO_DESAUTORIZA(QWidget* parent = nullptr);

    Q_INVOKABLE void setVupsi(int modo);
    int modo() const { return m_modo; }

    void refill(const QDate& fecha) override; // RefillDescansos of the date
    void RefillDescansos();
    bool Grabar() override;
    void borrarRegistros(const QDate& fecha, long empleado) override;
    void retirar(const QDate& fecha, long empleado) override;
    bool Reporte() override;
    void siguiente() override;
    void anterior() override;
    void primero() override;
    void ultimo() override;
    void validarFecha(const QDate& fecha) override;

private:
    int m_modo = 1;
};
