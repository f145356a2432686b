#pragma once
// Capture of the departmental breakdown of a day: each user's own document, one day of the
// current pay period at a time, the employee's hours shared between cost centres.
#include "payroll/capture/DesgloseDepto.h"

#include "payroll/capture/VentanaDocumento.h"

class PRO_DESGLOSEDEPTO : public VentanaDocumento {
    Q_OBJECT
public:
    explicit PRO_DESGLOSEDEPTO(QWidget* parent = nullptr);

    // ColGuardadoEn (hidden): "year type number" of the period the row is stored under.
    enum Col { ColTrab = 1, ColCL, ColNombre, ColHorasDia, ColHoras, ColExtras, ColCcDp, ColDescripcion, ColComentario, ColUsuario,
               ColFMod, ColReg, ColModificado, ColTrabGuardado, ColGuardadoEn, kColumnas = ColGuardadoEn };

    kv::payroll::ClaveDocumento clave() const;
    QDate dia() const;
    void refill();
    bool GrabaChecada();
    // Hours typed in box 5 or overtime in box 6 against what the day has; false with the message.
    bool validarHoras(int caja, double valor);
    bool borrarRenglon(long r);
    bool borrarDocumento();
    // -2 period start, -1 previous day, 1 next day, 2 period end (never outside the period).
    void navegarDia(int sentido);
    void cambiarPeriodo(int sentido);
    void reordenar();
    void IMPORTAR();
    // The sum of column 5 or 6 over the employee's rows, the given row left out.
    double getHoras(long empleado, long excluida, int columna) const;

private:
    void recargar() override { refill(); }
    void construirEdicion();
    void setPeriodos();
    int m_tipo = 6;
    QDate m_ini, m_fin;
};
