#pragma once
// Capture of pre-payroll movement documents: one numbered document of the current pay period
// in a grid edited row by row, saved, renumbered, deleted with the authorising key, and
// imported from instruction-block workbooks.
#include "payroll/capture/DocumentoPrenomina.h"

#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;

class PRO_CAPPRENOMINA : public QWidget {
    Q_OBJECT
public:
    explicit PRO_CAPPRENOMINA(QWidget* parent = nullptr);

    enum Col { ColTrab = 1, ColCL, ColNombre, ColConc, ColConcepto, ColUnidades, ColInicio, ColObs, ColOficio, ColUsuario,
               ColFMod, ColReg, ColModificado, ColTrabGuardado, ColConcGuardado, kColumnas = ColConcGuardado };

    nBarra* nBarra1 = nullptr;
    nText* nText2 = nullptr; // "Documento"
    nText* nText3 = nullptr; // "Fecha "
    nText* ntxtEmpCve = nullptr;
    nLabel* slblNombre = nullptr;
    nCheck* nCheck2 = nullptr;
    nLabel* nlblSemana = nullptr;
    nLabel* nlblUserMod = nullptr;
    nLabel* slblUsuario = nullptr;
    nLabel* nLabel4_2 = nullptr;
    nButton* nButton1[2] = {};
    nButton* nButtonImportar = nullptr; // "nButton": shows the import panel
    nButton* nButton2 = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame1 = nullptr;
    nText* ntext1[11] = {};
    nFrame* Frame3 = nullptr;
    nText* nText4 = nullptr;
    nButton* nButton7 = nullptr;
    nLabel* Label2[3] = {};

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
    // Puts the edit boxes' texts into the current row as the commit of a row edit does.
    void terminarRenglon();

private:
    void construirEdicion();
    void nuevoRenglon(long fila);
    kv::payroll::MovimientoPrenomina renglon(long fila) const;
    int m_tipo = 6;
    long m_fila = 0;
};
