#pragma once
// Capture of an employee's special permits and additional incidence concepts over the current
// pay period: one grid row per day (more for further incidences of a day), the hour-bank
// balance with its validity window, and the audit trail of the selected day.
#include "attendance/Incidencias.h"
#include "core/tCacheIncidencias.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nRecordset;
class nText;

class PRO_CAPAUS : public QWidget {
    Q_OBJECT
public:
    // Columns of the incidence grid.
    enum Col {
        colDia = 1, colFecha, colConcepto, colNombre, colManual, colInicio, colFin, colHoras, colValor, colComentario,
        colUsuario, colModificado, colTocado, colReg, colDocto
    };

    // edicion1: the edition-1 form (annual balances, stored hours, type of affectation).
    explicit PRO_CAPAUS(QWidget* parent = nullptr, bool edicion1 = false);
    ~PRO_CAPAUS() override;

    long empleado() const;
    void setPeriodos(int nnomi);
    void Refill(long empleado);
    void presentaFoto(long empleado);
    // Saves the touched rows; false when a row could not be saved (it stays touched).
    bool GrabaChecada();
    void cambiaPeriodo(int delta);
    Q_INVOKABLE void resize(int ancho, int alto);

    // The grid's events as the window handles them.
    void nGrid1_Delete(long& row, bool& cancel);
    void nGrid1_CellValidate(QVariant& valor, long& row, long& col, bool& cancel);
    void nGrid1_Click(long& row);

    nBarra* nBarra1 = nullptr;
    nText* ntxtEmpCve = nullptr;
    nLabel *slblNombre = nullptr, *lblCtos = nullptr, *lblDepto = nullptr, *slblUsuario = nullptr, *nlblSemana = nullptr,
           *nlblUserMod = nullptr, *lbVigente = nullptr, *nLabel2 = nullptr, *nLabel3 = nullptr, *lblSaldoHoras = nullptr;
    nCheck* nCheck2 = nullptr;
    QLabel* sFoto = nullptr;
    nText *ntxtFA = nullptr, *ntxtFB = nullptr;
    std::array<nButton*, 6> nButton1{};
    nButton* mButton5 = nullptr;
    nGrid* nGrid1 = nullptr;
    nGrid* nGrid2 = nullptr;
    nGrid* nGrid3 = nullptr; // edition 1: the year's two annual balances
    QDate periodoIni, periodoFin;
    // Edition 1: the year's balances into nGrid3.
    void CargaTiempoEc(long empleado);
    const Incidencias::Edicion& edicion() const { return m_ed; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void leer(nRecordset& rs, int& esUpdate);
    void aplicaFiltro();
    void tocar(long row);
    bool horasAbiertas(long row, const QString& tipoTexto) const;
    double saldoMostrado() const;
    void muestraSaldo();
    std::optional<int> hora(long row, long col) const;
    std::unique_ptr<tCacheIncidencias> m_cache;
    bool m_soloVigentes = false;
    int m_nnomi = 0;
    QString m_rutaFotos;
    Incidencias::Edicion m_ed;
};

// The edition-1 incidence capture window, opened for PRO_CAPAUS in edition 1.
class PRO_CAPAUS_TORVEX : public PRO_CAPAUS {
    Q_OBJECT
public:
    explicit PRO_CAPAUS_TORVEX(QWidget* parent = nullptr);
};
