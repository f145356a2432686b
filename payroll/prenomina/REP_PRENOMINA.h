#pragma once
// The pre-payroll window: the payroll type and its calculation period, the employee selection,
// what is printed and exported, the special rules and the two scripts of a run. Its controls
// hold one OpcionesPrenomina; the run button checks them, hands them to the run with the outputs
// switched on, and stores the calculation period afterwards.
#include "payroll/prenomina/InicioPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class ctlSeleccion;
class nButton;
class nCheck;
class nFrame;
class nLabel;
class nNavigation;
class nTabStrip;
class nText;
class tCatPeriodos;

namespace ui {
class Constructor;
}

class REP_PRENOMINA : public QWidget {
    Q_OBJECT
public:
    explicit REP_PRENOMINA(QWidget* parent = nullptr);
    ~REP_PRENOMINA() override;

    // The options as the controls hold them, and back.
    kv::payroll::OpcionesPrenomina opciones() const;
    void ponerOpciones(const kv::payroll::OpcionesPrenomina& o);
    const kv::payroll::EstadoPrenomina& estado() const { return m_estado; }

    // ---- the controls' events (also what the tests drive)
    void ExportarArchivo_Click();
    void ExportarMovimientos_Click();
    void UsarTabs_Click();   // also "Exportar como .txt"
    void ArchivoSAP_Click();
    void ImprimirListado_Click(int index); // 0 listing, 1 time card
    void TipoTarjeta_Click();
    void HabilitarFaltasPorRetardo_Click();
    void AgregarComentarios_Click();
    void ModificarPeriodo_Click();
    // A new start (inicio true) or end date validated by the user.
    void FechaValidada(bool inicio, const QDate& nueva);
    void FechaFinal_LostFocus();
    void TipoNomina_Click();
    void GuardarCodigo(int tab); // 4 per-day script, 5 after-employee script
    void PremioEspecialMes_Modified();
    void nNavigation1_Click(int button);

    // The run with the outputs; replaceable so that a test sees what the button hands over.
    std::function<kv::payroll::CorridaPrenomina::Resultado(const kv::payroll::OpcionesPrenomina&)> correr;

    // Controls, named as the options they hold.
    nTabStrip* nTabStrip1 = nullptr;
    nText* TipoNomina = nullptr;
    nLabel* nlblSemana = nullptr;
    nButton* nButton1 = nullptr; // "Ver cálculos"
    nText* FechaInicial = nullptr;
    nText* FechaFinal = nullptr;
    nCheck* ModificarPeriodo = nullptr;
    nCheck* AplicarPeriodoModificado = nullptr;
    nFrame* Frame4 = nullptr;    // notes on a modified period
    nLabel* lblInicio = nullptr;
    nText* SelEmpresa = nullptr;
    nText* SelNomina = nullptr;
    nText* SelCentroCosto = nullptr;
    nText* SelDepartamento = nullptr;
    nText* SelEmpleado = nullptr;
    nText* SelClaseLaboral = nullptr;
    nText* SelPuesto = nullptr;
    std::array<nText*, 2> SelAdicional{};
    nText* SelConceptos = nullptr;
    nText* Orden = nullptr;
    nText* ImprimirEmpleados = nullptr;
    nText* PeriodoRolVacaciones = nullptr;
    nCheck* MandarImpresion = nullptr;
    nCheck* ImprimirListado = nullptr;
    nCheck* ImprimirTarjeta = nullptr;
    nText* TipoTarjeta = nullptr;
    nCheck* RepetirNombre = nullptr;
    nCheck* AgregarFirmas = nullptr;
    nCheck* NoValidarJornadaIncompleta = nullptr;
    nCheck* ExportarArchivo = nullptr;
    nCheck* ExportarAPaylorn = nullptr;
    nText* ArchivoSalida = nullptr;
    nCheck* ExportarMovimientos = nullptr;
    nCheck* UsarTabs = nullptr;
    nCheck* ExportarTxt = nullptr;
    nCheck* ArchivoSAP = nullptr;
    nCheck* MandarProductividad = nullptr;
    nText* PremioEspecialMes = nullptr;
    nCheck* ConsultarSanciones = nullptr;
    // tab 2
    nCheck* AgregarComentarios = nullptr;
    nCheck* EnviarHorasTrabajadas = nullptr;
    QListWidget* ErroresSeleccionados = nullptr;
    nText* CortePrimeraQuincena = nullptr;
    nText* CorteSegundaQuincena = nullptr;
    // tab 3
    nCheck* HabilitarFaltasPorRetardo = nullptr;
    nText* RetardosPorFalta = nullptr;
    nText* FaltasPorSancion = nullptr;
    nText* ConceptoFaltas = nullptr;
    nText* ConceptoFaltasSeptimo = nullptr;
    nCheck* ContarVariosRetardos = nullptr;
    nCheck* OmitirBajas = nullptr;
    nCheck* IgnorarHorasProduccion = nullptr;
    nCheck* IgnorarFaltaEnDia = nullptr;
    nText* DiaIgnorarFalta = nullptr;
    nCheck* IgnorarRetardoMayor = nullptr;
    nCheck* HorasExtrasEnBaja = nullptr;
    // tabs 4 and 5
    QPlainTextEdit* CodigoPorDia = nullptr;
    QPlainTextEdit* CodigoDespuesEmpleado = nullptr;
    nButton* nButton2 = nullptr; // saves tab 4
    nButton* nButton4 = nullptr; // saves tab 5
    bool m_focoEnFin = false; // the focus is in the end date
    nNavigation* nNavigation1 = nullptr;
    ctlSeleccion* ctlSeleccion1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void construirGeneracion(ui::Constructor& b, QWidget* p);
    void construirConfigurar(ui::Constructor& b, QWidget* p);
    void construirEspeciales(ui::Constructor& b, QWidget* p);
    void construirCodigo(ui::Constructor& b, QWidget* p, int tab);
    void conectar();
    void cargar();
    // The period of the chosen type into the date boxes, the label and the notes.
    void BuscarRangos();
    void mostrarPeriodo(const kv::payroll::PeriodoPrenomina& p);
    int tipoElegido() const;
    void habilitaArchivo();
    // The run of nNavigation1's print, once the options passed their checks.
    void corre(const kv::payroll::OpcionesPrenomina& o);

    std::unique_ptr<tCatPeriodos> m_periodos;
    kv::payroll::EstadoPrenomina m_estado;
    QDate m_iniCatalogo, m_finCatalogo, m_iniPre, m_finPre;
};
