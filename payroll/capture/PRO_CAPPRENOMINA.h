#pragma once
// Capture of pre-payroll movement documents: one numbered document of the current pay period
// in a grid edited row by row, saved, renumbered, deleted with the authorising key, and
// imported from instruction-block workbooks.
#include "payroll/capture/DocumentoPrenomina.h"

#include "payroll/capture/VentanaDocumento.h"

class PRO_CAPPRENOMINA : public VentanaDocumento {
    Q_OBJECT
public:
    explicit PRO_CAPPRENOMINA(QWidget* parent = nullptr);

    enum Col { ColTrab = 1, ColCL, ColNombre, ColConc, ColConcepto, ColUnidades, ColInicio, ColObs, ColOficio, ColUsuario,
               ColFMod, ColReg, ColModificado, ColTrabGuardado, ColConcGuardado, kColumnas = ColConcGuardado };

    nText* ntxtEmpCve = nullptr;
    nLabel* slblNombre = nullptr;

    int tipo() const { return m_tipo; }
    kv::payroll::ClaveDocumento clave() const;
    void setPeriodos(int codigo);
    void Refill(long documento);
    bool GrabaChecada();
    void reordenar();
    void IMPORTAR();
    // Period buttons: -1 previous, 1 next.
    void cambiarPeriodo(int sentido);
    // Document navigation: -2 first, -1 previous, 1 next, 2 last.
    void navegar(int sentido);
    void documentoTecleado();
    // Deletes grid row r after the question and the authorising key; false when cancelled.
    bool borrarRenglon(long r);
    bool borrarDocumento();
    // The authorising key of the users it applies to; false when refused or cancelled.
    static bool autorizaBorrado();

private:
    void recargar() override { Refill(clave().documento); }
    void construirEdicion();
    void nuevoRenglon(long fila);
    kv::payroll::MovimientoPrenomina renglon(long fila) const;
    int m_tipo = 6;
};
