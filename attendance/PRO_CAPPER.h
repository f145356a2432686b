#pragma once
// "Captura de permisos": one employee's sanctions, permits without and with pay and, in edition
// 34, partial absences by department, each grid a start date and a number of days; the pay table
// by department prints from here. The work is in Permisos, FaltasParciales and CapturaPermisos.
#include "attendance/CapturaPermisos.h"

#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nText;
class QLabel;

class PRO_CAPPER : public QWidget {
    Q_OBJECT
public:
    // Columns of the three permit grids and of the partial-absence grid.
    enum ColPermiso { ColInicio = 1, ColDias = 2, ColFin = 3, ColCambio = 4, ColFinGuardado = 5 };
    enum ColParcial { ColPFecha = 1, ColPDias = 2, ColPDepto = 3, ColPTipo = 4, ColPCambio = 5, ColPFechaLeida = 6,
                      ColPDiasLeidos = 7, ColPDeptoLeido = 8 };
    static constexpr int kEdicionParciales = 34;

    explicit PRO_CAPPER(QWidget* parent = nullptr);

    long empleado() const;
    void Refill();
    void RefillFaltas();
    bool Grabar();
    // The pay table by department, printed.
    void nListado_Click();
    void nCheck2_Click();
    Q_INVOKABLE void resize(int ancho, int alto);

    // The grid of a kind (1 without pay, 2 with pay, 3 sanctions) and the grids' rows as the
    // logic reads them.
    nGrid* rejilla(int tipo) const;
    QList<Permisos::Fila> filas(int tipo) const;
    QList<FaltasParciales::Fila> filasParciales() const;

    nBarra* nBarra1;
    nText* ntxtEmpCve;
    nCheck* nCheck2;
    nLabel* lblUsuario;
    nLabel* nLabel3;
    nLabel* lblCtos;
    nLabel* lblDepto;
    nLabel* lbVigente;
    nLabel* lblAuditoria;
    QLabel* sFoto;
    nGrid* nGrid1;
    nGrid* nGrid2;
    nGrid* nGrid3;
    nGrid* nGrid4;
    nFrame* nFrame9;
    nButton* nListado;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void presentaFoto(long empleado);
    void aplicarFiltro();
    void configurarPermisos(nGrid* g);
    void llenar(nGrid* g, const QList<Permisos::Fila>& filas);
    void devolver(nGrid* g, const QList<Permisos::Fila>& filas);
    void validar(int tipo, QVariant& valor, long row, long col, bool& cancel);
    void validarParcial(QVariant& valor, long row, long col, bool& cancel);
    void borrar(int tipo, long row, bool& cancel);
    void borrarParcial(long row, bool& cancel);
    void terminarCaptura(nGrid* g);
    int tipoDe(const nGrid* g) const;

    QString m_rutaFotos;
    QString m_filtroSupervisor;
};
