#pragma once
// The manual punch editor: one employee's pay period, one grid row per day, corrected in the
// grid's edit frame and saved through the record bar. The work lives in EditorChecadas.
#include "attendance/EditorChecadas.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nText;

class PRO_CHKMANUAL : public QWidget {
    Q_OBJECT
public:
    explicit PRO_CHKMANUAL(QWidget* parent = nullptr);
    ~PRO_CHKMANUAL() override;

    // Windows this one opens that live in other areas or later issues: installed by whoever
    // provides them. Mass capture and transfer (mode, employee; true when something changed),
    // and the kiosk export of the period (employee, start, end, automatic).
    static std::function<bool(int, long)> capturaMasiva;
    static std::function<bool(int, long)> traspaso;
    static std::function<void(long, const QDate&, const QDate&, bool)> exportaKiosko;

    EditorChecadas& editor() { return *m_editor; }

    // ---- controls, as the window's code and its tests reach them
    nBarra* nBarra1 = nullptr;
    nText* ntxtEmpCve = nullptr;
    nLabel* slblNombre = nullptr;
    std::array<nText*, 20> nText1{}; // 0..17 the edit frame; 18 company, 19 class
    nText* ntxtDia = nullptr;
    nText* ntxtFA = nullptr;
    nText* ntxtFB = nullptr;
    nLabel* lbVigente = nullptr;
    nLabel* Label2 = nullptr;
    nLabel* lblUPO = nullptr;
    nLabel* lblAnt = nullptr;
    nLabel* lblNomina = nullptr;
    nLabel* lblCtos = nullptr;
    nLabel* lblDepto = nullptr;
    nLabel* nlblSemana = nullptr;
    nLabel* nLabel5 = nullptr;
    nLabel* nlblComedor = nullptr;
    nLabel* lblRetardos = nullptr;
    nLabel* lblHE = nullptr;
    nLabel* nLabel2 = nullptr;
    nLabel* nLabel4 = nullptr; // the name of the employee's company
    nLabel* lblTurno = nullptr;
    nLabel* nlblUsuario = nullptr;
    nLabel* nlblfechaMod = nullptr;
    QLabel* sFoto = nullptr;
    std::array<nButton*, 2> nButton1{};
    std::array<nButton*, 3> mButton{};
    nButton* mButtonCc = nullptr;
    nButton* mButtonTurno = nullptr;
    std::array<nButton*, 6> btnReprocesa{}; // 0 kiosk export, 5 reprocess
    nCheck* nCheck1 = nullptr;
    nCheck* nCheck2 = nullptr;
    nCheck* nCheck3 = nullptr;
    nGrid* nGrid1 = nullptr;
    nGrid* nGrid2 = nullptr;
    nGrid* nGrid3 = nullptr;
    nFrame* nFrame1 = nullptr;
    nFrame* picStatus1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- events, as the window handles them
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nButton1_Click(int index);
    void nCheck2_Click();
    void nCheck3_Click();
    void mButton_Click(int index);
    void mButtonCc_Click();
    void mButtonTurno_Click();
    void btnReprocesa_Click(int index);
    // The routine names the error reporter shows for the handler that ran.
    void nGrid1_Click(long row, const QString& rutina = QStringLiteral("nGrid1_Click"));
    void nGrid1_DblClick(long row, const QString& rutina = QStringLiteral("nGrid1_DblClick"));
    void nGrid2_Delete(long row);
    // The edit frame: the row's values into the fields, and the commit of the last guard.
    void nGrid1_RowRequestEdit(long row, bool& cancel);
    void commitFila();
    // The grid again from the editor's rows (after a fill or a change the editor made).
    void mostrarDias();
    long empleado() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void construir();
    void filtroEmpleados();
    void refill(int anio = 0);
    void formatoExtras();
    void presentaFoto();
    void nText1_Validar(int index, QVariant& valor, bool& cancel);
    void guardaFilaEditor();

    std::unique_ptr<EditorChecadas> m_editor;
    QString m_rutaFotos;
    long m_ultimoClick = 0;
    long m_filaEdicion = 0;
    bool m_terminando = false;
};
