#pragma once
// The medical incapacity capture: one employee at a time (record bar on the employee file), the
// employee's incapacities in a grid edited row by row, the history of the selected row and the
// workbook import. Edition 751 opens PRO_CAPINCAZELTAMORA, built on this window.
#include "attendance/Incapacidades.h"
#include "attendance/IncapacidadesNomina.h"

#include "core/TCacheNomina.h"

#include <QWidget>
#include <functional>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nText;

class PRO_CAPINCA : public QWidget {
    Q_OBJECT
public:
    explicit PRO_CAPINCA(QWidget* parent = nullptr) : PRO_CAPINCA(false, parent) {}

    // Grid columns (1-based).
    enum Col { ColCaptura = 1, ColTipo, ColSecuela, ColControl, ColInicio, ColDias, ColFin, ColNomina, ColSerie, ColMod,
               ColInicioPrevio, ColFinPrevio, ColMarca, ColUsuario, ColFechaMod, ColMarcaMod, ColComentario, ColDocto };

    nBarra* nBarra1 = nullptr;
    nText* ntxtEmpCve = nullptr;
    nCheck* nCheck2 = nullptr;
    nLabel* nLabel3 = nullptr;
    nLabel* lblCtos = nullptr;
    nLabel* lblDepto = nullptr;
    nLabel* Label1 = nullptr;
    nLabel* lblNomina = nullptr;
    nLabel* lbVigente = nullptr;
    nLabel* Label2 = nullptr; // edition 751: the payroll with its name
    QLabel* sFoto = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame1 = nullptr;
    // Row editor: 0 entry stop, 1..9 the columns, 10 the change mark; the exit stop is 11
    // (13 in edition 751, whose 11 and 12 are comment and document).
    nText* ntext1[14] = {};
    nLabel* nLabel2 = nullptr;
    nGrid* nGrid3 = nullptr;
    nLabel* nlblUserMod = nullptr;
    nButton* nButton1 = nullptr;
    nFrame* Frame3 = nullptr;
    nText* nText4 = nullptr;
    nLabel* nLabel7 = nullptr;
    nButton* nButton7 = nullptr;

    long empleado() const;
    // Reads the employee's incapacities into the grid.
    void refill();
    // The history panel of a row.
    void nGrid1_Click(long row);
    // Saves every changed row; false when one could not be saved (it stays marked).
    bool Grabar();
    // Deletes the row after the question; cancel keeps it.
    void nGrid1_Delete(long& row, bool& cancel);
    // The row editor: open a row, validate an editor's value, commit at the exit stop.
    bool editarRenglon(long row);
    bool validar(int index, QVariant& value);
    void terminarRenglon();
    void cancelarRenglon();
    // The workbook import of the panel.
    bool importar();
    // The employee filter of the box and the bar.
    QString FiltroUsuario() const;
    int salida() const { return m_salida; }
    void presentaFoto(long empleado);
    // Edition 751's employee search on the bar; the bar moves to the chosen employee.
    void nBarra1_Localizar();
    // The search itself (tests answer it): the chosen employee, 0 for none.
    std::function<long()> localizaEmpleado;

protected:
    PRO_CAPINCA(bool zeltamora, QWidget* parent);
    const QList<Incapacidades::Entrada>& listaTipos() const;
    // Whether the user may delete (edition 751 asks for the approver's key).
    virtual bool autorizaBorrado() { return true; }
    // After a row was saved (edition 751 checks the days for conflicting incidences).
    virtual void afterGrabar(const Incapacidades::Fila&) {}

    bool m_zeltamora = false;
    int m_salida = 11;
    bool m_soloVigentes = false;
    long m_nnomi = 0;
    long m_nemp = 0;
    IncapacidadesNomina m_nomina;
    TCacheNomina m_nominas;
    QString m_rutaFotos;

private:
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void aplicaReglasTipo(int tipo, int secuela);
    void llenaLista(nText* t, const QList<Incapacidades::Entrada>& l);
    QList<Incapacidades::Periodo> otrosRenglones(long fila, QStringList* series = nullptr) const;
    void marcaModificado();
    long m_fila = 0;
};
