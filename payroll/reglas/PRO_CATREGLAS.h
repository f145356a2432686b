#pragma once
// The pre-payroll rule catalogue: one rule of [CATALOGO REGLAS] per record, its employee filters,
// formula, condition flags, groupers and pay-in choices; the formula is checked as it is typed,
// every rule can be switched on or off at once, and the catalogue prints.
#include "core/tCacheAgrupadores.h"

#include <QString>
#include <QWidget>
#include <functional>

class QListWidget;
class QPlainTextEdit;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nLabel;
class nRecordset;
class nTabStrip;
class nText;

namespace kv::payroll {

class PRO_CATREGLAS : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCondiciones = 17;

    explicit PRO_CATREGLAS(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Alta();
    void nBarra1_Baja();
    // Every rule on (true) or off at once; the rule shown is read again.
    void btnReglas_Click(bool activar);
    void btnAgrupa_Click();
    // Shows "ERROR EN FÓRMULA" only for a formula the evaluator cannot read.
    void ChecarFormula();
    void FillAgrupadores();
    static void Reporte();

    // The grouper picker: selection in, true when the user changed it. Tests replace it.
    using Selector = std::function<bool(QString& seleccion, QWidget* parent)>;
    static void setSelector(Selector s);

    nBarra* barra() const { return nBarra1; }
    const QString& agrupacion() const { return m_agrupacion; }

    nText* nText1[25] = {};
    nText* nText2 = nullptr;
    nCheck* nchkActivo = nullptr;
    nCheck* nCheck1 = nullptr;
    nCheck* nCheck2 = nullptr;
    nLabel* Label3 = nullptr;
    nLabel* slblAlta = nullptr;
    nLabel* nlblConDesc = nullptr;
    nButton* btnReglas[2] = {};
    nButton* btnAgrupa = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QListWidget* lstCondicion = nullptr;
    nFrame* nFrame4 = nullptr;
    nTabStrip* nTabStrip1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void mostrarDias(bool on);
    void primerosDeListas(bool conPeriodoTrab);
    void agrupadoresHabilitados();

    nBarra* nBarra1 = nullptr;
    QString m_agrupacion; // "S" at position k: grouper k chosen
    bool m_cargando = false;
    tCacheAgrupadores m_agrupadores;
};

} // namespace kv::payroll
