#pragma once
// Capture of the official letters of an employee ("OFICIOS QUE NO PROCEDEN"): the employee's
// letters in a grid edited row by row, saved by their key.
#include "payroll/capture/RegistroOficios.h"

#include <QWidget>

class QLabel;
class nBarra;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;

class PRO_CAPOFICIOS : public QWidget {
    Q_OBJECT
public:
    explicit PRO_CAPOFICIOS(QWidget* parent = nullptr);

    enum Col { ColFecha = 1, ColCons, ColUsuario, ColModificado, ColMod, ColTipo, ColInicio, ColPeriodo, ColDesc, ColObs, ColOficio,
               ColAnio, ColTipoNom, ColNo, kColumnas = ColNo };

    nBarra* nBarra1 = nullptr;
    nText* ntxtEmpCve = nullptr;
    nLabel* nLabel3 = nullptr;
    nLabel* lblCtos = nullptr;
    nLabel* lbVigente = nullptr;
    nCheck* nCheck2 = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame1 = nullptr;
    nText* ntext1[8] = {};
    QLabel* sFoto = nullptr;

    long empleado() const { return m_empleado; }
    void Buscar(long empleado);
    void Refill();
    // Writes every edited row; false when a write was refused.
    bool Grabar();
    void terminarRenglon();
    bool borrarRenglon(long r);
    // -2 first, -1 previous, 1 next, 2 last employee the user may handle.
    void navegar(int sentido);
    void cargaPeriodos(int anio, int tipo);

private:
    void construirEdicion();
    long m_empleado = 0;
    long m_fila = 0;
    QString m_rutaFotos;
};
