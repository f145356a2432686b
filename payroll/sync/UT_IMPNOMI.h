#pragma once
// "Sincronizar datos con nómina.": brings the payroll product's employees and catalogues into the
// company, from its export file (tab 1) or its databases (tab 2), with the employee filters
// (tab 3) and the period options (tab 4). Modal, outside the history.
#include <QDialog>
#include <QStringList>
#include <functional>

class QProgressBar;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class sPrinter;

class UT_IMPNOMI : public QDialog {
    Q_OBJECT
public:
    explicit UT_IMPNOMI(QWidget* parent = nullptr);

    nLabel* lblCaption;
    nTabStrip* nTabStrip1;
    nText* nText1[1];
    nGrid* nGrid1;
    QProgressBar* pb1;
    nGrid* nGrid3;
    nGrid* nGrid2;
    nCheck* nCheck1;
    nText* nText2;
    nText* nText3[8];
    nText* Text1;
    nCheck* nCheck2;
    nCheck* nCheck3;
    nText *nText4, *nText5, *nText6, *nText7, *nText8, *nText9, *nText17, *nText18, *nText19;
    nFrame* fraPeriodos;
    nButton* nButton1[2];
    nButton* Errores;

    // Run state shared with the importers.
    QStringList errores;
    bool cancelar = false;

    // The buttons of index 0 (start) and 1 (close or cancel).
    void nButton1_Click(int index);
    void ModificaEstado();
    bool corriendo() const;
    void AgregarError(const QString& texto);
    // Summary grid of the database run: a new line, then its counters.
    void AgregaInfo(const QString& titulo, long leidos, long insertados);
    void ActualizaInfo(long leidos, long insertados, long actualizados, long errores);
    void GrabarFiltros();
    void Errores_Click();
    // The file import of tab 1.
    void IMPORTAR();

    // The database run of tab 2 (and its company list): installed by the payroll database
    // synchronisation; without it tab 2 only shows its grids.
    struct EnlaceBd {
        std::function<void(UT_IMPNOMI&)> cargar;
        std::function<void(UT_IMPNOMI&)> correr;
    };
    static void setEnlaceBd(const EnlaceBd& enlace);

protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void cargar();
    void tabCambio();
    QPoint m_arrastre;
    bool m_arrastrando = false;
};

namespace kv::payroll {
// The error list as printed by "Ver errores".
void imprimeListaErrores(sPrinter& p, const QStringList& errores);
} // namespace kv::payroll
