// The pre-payroll window on both engines: the options it restores and what a run saves back,
// the boxes that follow each other, the checks before the run, the calculation period stored
// after it and edited by hand, the notes on a modified period, the picker of the previous
// periods' calculation dates, a file that cannot be made and a cancelled run.
#include "PrenominaFixture.h"
#include "attendance/SchemaAttendance.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "controls/nLabel.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/InicioPrenomina.h"
#include "payroll/prenomina/NombreArchivoPrenomina.h"
#include "payroll/prenomina/PRO_PERCALC.h"
#include "payroll/prenomina/RangosPrenomina.h"
#include "payroll/prenomina/REP_PRENOMINA.h"
#include "personnel/SchemaPersonnel.h"
#include "personnel/VA_CATEMP.h"
#include "production/SchemaProduction.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace prenomina_ventana {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

QDate fecha(nText* t) { return nConnection::toDateTime(t->Text()).date(); }
QString reg(const char* clave) { return RutinasAsistencia::RegisterGet(QString::fromLatin1(clave)); }
void poner(const char* clave, const QString& v) { RutinasAsistencia::RegisterPut(QString::fromLatin1(clave), v); }
// The file name the window shows for a stored one: the default name in its folder.
QString nombreMostrado(const QString& guardado, int tipo = 1)
{
    return FormarNombreArchivo(guardado, tipo == 1 ? QStringLiteral("SEMANA 10") : QStringLiteral("QUINCENA 5"));
}
void elegirTipo(REP_PRENOMINA& w, int tipo)
{
    for (int i = 1; i <= w.TipoNomina->ListCount(); ++i)
        if (w.TipoNomina->ItemData(i).toInt() == tipo) w.TipoNomina->setListIndex(i);
    w.TipoNomina_Click();
}

// A consumer of a run that hands each employee to f.
struct PorEmpleado : ConsumidorPrenomina {
    explicit PorEmpleado(std::function<void(const EmpleadoCorrida&)> f_) : f(std::move(f_)) {}
    std::function<void(const EmpleadoCorrida&)> f;
    void empleado(const EmpleadoCorrida& e) override { f(e); }
    void fin(const AvisosPrenomina&, const TotalesConcepto&, bool) override {}
};

// The window's run button runs a real pre-payroll with the options it hands over, printing
// nothing, and hands each employee to f.
void correrDeVerdad(REP_PRENOMINA& w, const std::function<void(const EmpleadoCorrida&)>& f)
{
    w.correr = [f](const OpcionesPrenomina& elegidas) {
        OpcionesPrenomina o = elegidas;
        o.mandarImpresion = false;
        SalidasPrenomina salidas(kv::printer());
        salidas.agrega(std::make_unique<PorEmpleado>(f));
        CorridaPrenomina corrida(o);
        return corrida.Reporte(salidas);
    };
}

class PrenominaVentana : public kvtest::PrenominaDbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        config(QStringLiteral("ITPTIP"), QStringLiteral("SSNNN"));
        config(QStringLiteral("ETANTICIP"), QStringLiteral("30"));
        periodo(1, 10, QStringLiteral("SEMANA 10"), kLunes, kLunes.addDays(6));
        periodo(2, 4, QStringLiteral("QUINCENA 4"), QDate(2026, 2, 16), QDate(2026, 2, 28));
        periodo(2, 5, QStringLiteral("QUINCENA 5"), QDate(2026, 3, 1), QDate(2026, 3, 15));
        Usuario().SET_IPNO(1, 10);
        Usuario().SET_IPYEAR(1, 2026);
        Usuario().SET_IPNO(2, 5);
        Usuario().SET_IPYEAR(2, 2026);
    }
    void TearDown() override
    {
        kv::printer().setCancelado(false);
        PrenominaDbTest::TearDown();
    }
    void config(const QString& id, const QString& valor)
    {
        exec(QStringLiteral("DELETE FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"), {id});
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {id, valor});
        ConfigEmpresa().Leer(true);
    }
    void periodo(int tipo, int no, const QString& nom, const QDate& ini, const QDate& fin, const QDate& iniPre = {}, const QDate& finPre = {})
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPFECIPRE, IPFECFPRE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {tipo, no, nom, Sql::fechaParam(ini), Sql::fechaParam(fin), Sql::fechaParam(iniPre.isValid() ? iniPre : Sql::zeroDate()),
              Sql::fechaParam(finPre.isValid() ? finPre : Sql::zeroDate())});
    }
    QPair<QDate, QDate> calculo(int tipo, int no)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT IPFECIPRE, IPFECFPRE FROM [CATALOGO PERIODOS] WHERE IPTIPO = %1 AND IPNO = %2").arg(tipo).arg(no));
        if (!rs.ok() || rs.eof()) return {};
        const auto f = [&](const char* c) {
            const QDate d = rs.toDate(QString::fromLatin1(c));
            return Sql::isZeroDate(d) ? QDate() : d;
        };
        return {f("IPFECIPRE"), f("IPFECFPRE")};
    }
    // A window whose run button records the options it hands over instead of running.
    std::unique_ptr<REP_PRENOMINA> ventana()
    {
        auto w = std::make_unique<REP_PRENOMINA>();
        w->correr = [this](const OpcionesPrenomina& o) {
            corridas << o;
            return CorridaPrenomina::Terminada;
        };
        return w;
    }
    QList<OpcionesPrenomina> corridas;
};

TEST_P(PrenominaVentana, SinAjustesGuardados)
{
    auto w = ventana();
    const OpcionesPrenomina o = w->opciones();
    EXPECT_EQ(o.tipoNomina, 1);
    EXPECT_EQ(w->TipoNomina->ListCount(), 2);
    EXPECT_TRUE(o.enviarHorasTrabajadas);
    EXPECT_TRUE(o.mandarImpresion);
    EXPECT_EQ(std::count(o.erroresSeleccionados.begin(), o.erroresSeleccionados.end(), true), kTiposAviso);
    EXPECT_EQ(w->ErroresSeleccionados->count(), kTiposAviso);
    EXPECT_EQ(o.diaIgnorarFalta, 6);
    EXPECT_EQ(w->DiaIgnorarFalta->List(w->DiaIgnorarFalta->ListIndex()), QStringLiteral("Sábado"));
    EXPECT_EQ(o.imprimirEmpleados, 1);
    EXPECT_EQ(o.orden, 0);
    // The weekly period: its own dates, no modified-period box, no notes.
    EXPECT_EQ(w->nlblSemana->Caption(), QStringLiteral("SEMANA 10"));
    EXPECT_EQ(o.fechaInicial, kLunes);
    EXPECT_EQ(o.fechaFinal, kLunes.addDays(6));
    EXPECT_FALSE(w->ModificarPeriodo->isVisibleTo(w.get()));
    EXPECT_FALSE(w->FechaInicial->Enabled());
    EXPECT_FALSE(w->Frame4->isVisibleTo(w.get()));
    // Export switches off: the file box and the movement formats disabled.
    EXPECT_FALSE(w->ArchivoSalida->Enabled());
    EXPECT_FALSE(w->UsarTabs->isEnabled());
    EXPECT_FALSE(w->ImprimirTarjeta->isVisibleTo(w.get()));
    EXPECT_FALSE(w->PremioEspecialMes->isVisibleTo(w.get()));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// No payroll type enabled, or none with a current period: opening (as REP_PRENOMINA or
// REP_PREMIOMENSUAL) and choosing a type look up no period, so the catalogue says nothing.
TEST_P(PrenominaVentana, SinTipoDeNominaNoSeBuscaPeriodo)
{
    Usuario().SET_IPNO(1, 0);
    Usuario().SET_IPNO(2, 0);
    for (const char* itptip : {"NNNNN", "SSNNN"}) {
        config(QStringLiteral("ITPTIP"), QString::fromLatin1(itptip));
        boxes().clear();
        auto w = ventana();
        w->TipoNomina_Click();
        EXPECT_TRUE(boxes().prompts().isEmpty()) << itptip << ": " << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(PrenominaVentana, RepPrenomAlAbrir)
{
    const struct {
        const char* valor;
        bool archivo;      // the file name restored
        bool exportar;     // ExportarArchivo
        int tipo;
        const char* empresa;
        bool movimientos;  // ExportarMovimientos and the boxes it enables
    } casos[] = {
        {"", false, false, 1, "", false},
        // A name and a flag only: no row of this window.
        {"/tmp/x.pre|1", false, false, 1, "", false},
        {"/tmp/x.pre|1|1|2|0|7", true, true, 2, "7", false},
        {"/tmp/x.pre|0|0|2|1|3|1-4|2|9", true, false, 2, "3", false},
        {"/tmp/x.pre|0|0|1|1|||||1|0|0|0", true, false, 1, "", true},
        // A type the company does not use opens on the first of the list.
        {"/tmp/x.pre|0|0|4|1|", true, false, 1, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        poner("REP_PRENOM", QString::fromUtf8(c.valor));
        auto w = ventana();
        const OpcionesPrenomina o = w->opciones();
        EXPECT_EQ(o.archivoSalida, c.archivo ? nombreMostrado(QStringLiteral("/tmp/x.pre"), c.tipo) : QString());
        EXPECT_EQ(o.exportarArchivo, c.exportar);
        EXPECT_EQ(o.tipoNomina, c.tipo);
        EXPECT_EQ(o.selEmpresa, QString::fromLatin1(c.empresa));
        EXPECT_TRUE(o.mandarImpresion);
        EXPECT_TRUE(o.selCentroCosto.isEmpty() && o.selDepartamento.isEmpty() && o.selEmpleado.isEmpty());
        EXPECT_EQ(o.exportarMovimientos, c.movimientos);
        for (nCheck* k : {w->UsarTabs, w->ExportarTxt, w->ArchivoSAP}) EXPECT_EQ(k->isEnabled(), c.movimientos);
        EXPECT_EQ(w->ArchivoSalida->Enabled(), c.movimientos || c.exportar);
    }
}

TEST_P(PrenominaVentana, AjustesRestauradosYGuardadosPorLaCorrida)
{
    poner("REP_PREERR", QStringLiteral("SNSSSSSSSSSSSSSSSSSSSN"));
    poner("REP_RETFAL", QStringLiteral("1"));
    poner("REP_NUMRET", QStringLiteral("3"));
    poner("REP_NUMFAL", QStringLiteral("1"));
    poner("REP_CFALTA", QStringLiteral("40"));
    poner("REP_PREHRS", QStringLiteral("0"));
    poner("IGNORAFALTA", QStringLiteral("1|3"));
    poner("PREN_COMM", QStringLiteral(" 1 "));
    poner("PERMODIF", QStringLiteral("1"));
    poner("REP_PREC1", QStringLiteral("12"));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("ARCH_PRENO"), QStringLiteral("SI DIA = 1"));
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("prenomina.pre"));
    {
        auto w = ventana();
        OpcionesPrenomina o = w->opciones();
        EXPECT_FALSE(o.avisoSeleccionado(2));
        EXPECT_FALSE(o.avisoSeleccionado(22));
        EXPECT_TRUE(o.avisoSeleccionado(1));
        EXPECT_TRUE(o.habilitarFaltasPorRetardo);
        EXPECT_TRUE(w->RetardosPorFalta->Enabled());
        EXPECT_EQ(o.retardosPorFalta, 3);
        EXPECT_EQ(o.conceptoFaltas, 40);
        EXPECT_FALSE(o.enviarHorasTrabajadas);
        EXPECT_TRUE(o.ignorarFaltaEnDia);
        EXPECT_EQ(o.diaIgnorarFalta, 3);
        EXPECT_TRUE(o.agregarComentarios);
        EXPECT_TRUE(o.aplicarPeriodoModificado);
        EXPECT_EQ(o.cortePrimeraQuincena, 12);
        EXPECT_EQ(o.codigoPorDia, QStringLiteral("SI DIA = 1"));

        // Changed on screen, then saved by a real run of the window (no employees to pay).
        w->correr = nullptr;
        w->ExportarMovimientos->setValue(true);
        w->ExportarMovimientos_Click();
        w->ArchivoSAP->setValue(true);
        w->ArchivoSAP_Click();
        w->ArchivoSalida->setText(archivo);
        w->SelEmpresa->setText(QStringLiteral("2"));
        w->SelCentroCosto->setText(QStringLiteral("1-3"));
        w->ErroresSeleccionados->item(1)->setSelected(true);
        w->ErroresSeleccionados->item(4)->setSelected(false);
        w->HabilitarFaltasPorRetardo->setValue(false);
        w->HabilitarFaltasPorRetardo_Click();
        w->IgnorarFaltaEnDia->setValue(false);
        w->AplicarPeriodoModificado->setValue(false);
        w->MandarImpresion->setValue(false);
        w->nNavigation1_Click(NavPrint);
        EXPECT_EQ(w->nNavigation1->Style(), int(Print_Back));
    }
    EXPECT_EQ(reg("REP_PRENOM"), archivo + QStringLiteral("|0|0|1|0|2|1-3|||1|0|0|1"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("prenomina.txt")))); // the movements file
    EXPECT_EQ(reg("REP_PREERR"), QStringLiteral("SSSSNSSSSSSSSSSSSSSSSN"));
    EXPECT_EQ(reg("REP_RETFAL"), QStringLiteral("0"));
    EXPECT_EQ(reg("IGNORAFALTA"), QStringLiteral("0|3"));
    EXPECT_EQ(reg("PERMODIF"), QStringLiteral("0"));
    EXPECT_EQ(reg("REP_PREHRS"), QStringLiteral("0"));

    // Opened again: what the run saved, with the boxes that follow the movements file enabled.
    auto w = ventana();
    const OpcionesPrenomina o = w->opciones();
    EXPECT_EQ(o.archivoSalida, nombreMostrado(archivo));
    EXPECT_TRUE(o.exportarMovimientos && o.archivoSAP && !o.usarTabs);
    EXPECT_TRUE(w->ArchivoSAP->isEnabled() && w->ArchivoSalida->Enabled());
    EXPECT_EQ(o.selEmpresa, QStringLiteral("2"));
    EXPECT_TRUE(o.selCentroCosto.isEmpty());
    EXPECT_FALSE(o.avisoSeleccionado(5));
    EXPECT_TRUE(o.avisoSeleccionado(2));
    EXPECT_FALSE(o.habilitarFaltasPorRetardo);
    EXPECT_EQ(o.retardosPorFalta, 0); // not restored while the switch is off
    EXPECT_FALSE(w->RetardosPorFalta->Enabled());
}

TEST_P(PrenominaVentana, CasillasQueSeSiguen)
{
    auto w = ventana();
    // Clicking "Usar tabs" or "Exportar como .txt", checked or not, unchecks the SAP file.
    for (nCheck* k : {w->UsarTabs, w->ExportarTxt})
        for (bool v : {true, false}) {
            w->ArchivoSAP->setValue(true);
            k->setValue(v);
            w->UsarTabs_Click();
            EXPECT_FALSE(w->ArchivoSAP->Value());
        }
    w->UsarTabs->setValue(true);
    w->ExportarTxt->setValue(true);
    w->ArchivoSAP->setValue(true);
    w->ArchivoSAP_Click();
    EXPECT_FALSE(w->UsarTabs->Value() || w->ExportarTxt->Value());

    // The exchange file: the productivity box follows it, the file box is enabled with it.
    w->ExportarArchivo->setValue(true);
    w->ExportarArchivo_Click();
    EXPECT_TRUE(w->MandarProductividad->Value());
    EXPECT_TRUE(w->ArchivoSalida->Enabled());
    w->ExportarArchivo->setValue(false);
    w->ExportarArchivo_Click();
    EXPECT_FALSE(w->MandarProductividad->Value() || w->ArchivoSalida->Enabled());

    // Listing and time card exclude each other; the card kind picks the payroll selection.
    w->ImprimirListado->setValue(true);
    w->ImprimirTarjeta->setValue(true);
    w->ImprimirListado_Click(1);
    EXPECT_FALSE(w->ImprimirListado->Value());
    EXPECT_TRUE(w->TipoTarjeta->Enabled());
    w->ImprimirListado->setValue(true);
    w->ImprimirListado_Click(0);
    EXPECT_FALSE(w->ImprimirTarjeta->Value());
    EXPECT_FALSE(w->TipoTarjeta->Enabled());

    // A premium month asks for the sanctions; "No agregar" hides the box, the concepts stay.
    w->PremioEspecialMes->setListIndex(4);
    w->PremioEspecialMes_Modified();
    EXPECT_EQ(w->SelConceptos->Text().toString(), QStringLiteral("17,18,53"));
    EXPECT_TRUE(w->ConsultarSanciones->isVisibleTo(w.get()) && w->ConsultarSanciones->Value());
    w->PremioEspecialMes->setListIndex(1);
    w->PremioEspecialMes_Modified();
    EXPECT_FALSE(w->ConsultarSanciones->isVisibleTo(w.get()) || w->ConsultarSanciones->Value());
    EXPECT_EQ(w->SelConceptos->Text().toString(), QStringLiteral("17,18,53"));

    // The comments box is written at once; a script is saved with its tabs as three blanks.
    w->AgregarComentarios->setValue(true);
    w->AgregarComentarios_Click();
    EXPECT_EQ(reg("PREN_COMM"), QStringLiteral("1"));
    w->CodigoDespuesEmpleado->setPlainText(QStringLiteral("A\tB"));
    EXPECT_TRUE(w->nButton4->isEnabled());
    w->GuardarCodigo(5);
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("ARCH_FIN")), QStringLiteral("A   B"));
    EXPECT_FALSE(w->nButton4->isEnabled());
    EXPECT_TRUE(corridas.isEmpty());
}

TEST_P(PrenominaVentana, TarjetasDeLaEdicion31)
{
    const qint16 antes = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicion31;
    auto w = ventana();
    Insta::swEmpresa = antes;
    EXPECT_TRUE(w->ImprimirTarjeta->isVisibleTo(w.get()));
    const struct {
        int item;
        const char* nomina;
    } casos[] = {{1, "2120"}, {2, "2110"}, {3, "2140"}, {4, "2140"}, {5, "2140"}};
    for (const auto& c : casos) {
        w->TipoTarjeta->setListIndex(c.item);
        w->TipoTarjeta_Click();
        EXPECT_EQ(w->SelNomina->Text().toString(), QString::fromLatin1(c.nomina)) << c.item;
    }
}

TEST_P(PrenominaVentana, VerificacionesAntesDeLaCorrida)
{
    auto w = ventana();
    // Start after end: refused, the bar back to run and close, nothing stored.
    w->FechaInicial->setText(kLunes.addDays(3));
    w->FechaFinal->setText(kLunes.addDays(2));
    w->nNavigation1_Click(NavPrint);
    EXPECT_TRUE(corridas.isEmpty());
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(),
              QStringLiteral("La fecha de inicio del período es mayor a la fecha de fin del período. Por favor verifique."));
    EXPECT_EQ(w->nNavigation1->Style(), int(Print_Back));
    EXPECT_EQ(calculo(1, 10), (QPair<QDate, QDate>()));

    // Start equal to end: the run starts. A zero early-punch margin only warns.
    boxes().clear();
    config(QStringLiteral("ETANTICIP"), QStringLiteral("0"));
    w->FechaInicial->setText(kLunes.addDays(2));
    w->nNavigation1_Click(NavPrint);
    ASSERT_EQ(corridas.size(), 1);
    EXPECT_EQ(corridas.first().fechaInicial, corridas.first().fechaFinal);
    EXPECT_EQ(boxes().prompts(), QStringList {QStringLiteral("El prarámetro Margen de checada anticipada no puede ser cero. Favor de corregir. "
                                                                     "Menú Variables >> Parámetros del sistema, Reloj checador.")});
    // Other codes do nothing; cancel sets the printing component's flag.
    w->nNavigation1_Click(7);
    EXPECT_EQ(corridas.size(), 1);
    w->nNavigation1_Click(navcancel);
    EXPECT_TRUE(kv::printer().Cancelado());
}

// F2 on "Archivo de salida" opens the chooser in the data folder, with the name in the box when
// it names no folder of its own; a name with its folder opens there.
TEST_P(PrenominaVentana, ElSelectorDelArchivoDeSalidaAbreEnLaCarpetaDeDatos)
{
    QTemporaryDir otra;
    auto w = ventana();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->ExportarArchivo->setValue(true);
    w->ExportarArchivo_Click();
    const struct {
        QString enLaCaja, carpeta, nombre;
    } casos[] = {
        {QString(), kv::dataFolder(), QString()},
        {QStringLiteral("semana50.pre"), kv::dataFolder(), QStringLiteral("semana50.pre")},
        {otra.filePath(QStringLiteral("otra.pre")), otra.path(), QStringLiteral("otra.pre")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enLaCaja.toStdString());
        w->ArchivoSalida->setText(c.enLaCaja);
        w->ArchivoSalida->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QString carpeta, nombre;
        bool abierto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            abierto = true;
            kvtest::foto(QStringLiteral("REP_PRENOMINA-selector"), d);
            carpeta = d->directory().absolutePath();
            nombre = QFileInfo(d->selectedFiles().value(0)).fileName();
            d->reject();
        });
        QTest::keyClick(w->ArchivoSalida->editBox(), Qt::Key_F2);
        ASSERT_TRUE(abierto);
        EXPECT_EQ(QDir(carpeta).canonicalPath(), QDir(c.carpeta).canonicalPath());
        if (!c.nombre.isEmpty()) {
            EXPECT_EQ(nombre, c.nombre);
        }
    }
}

TEST_P(PrenominaVentana, ArchivoQueNoSePuedeCrear)
{
    auto w = ventana();
    w->ExportarArchivo->setValue(true);
    w->ExportarArchivo_Click();
    w->ArchivoSalida->setText(QStringLiteral("/no/existe/esta/carpeta/x.pre"));
    w->nNavigation1_Click(NavPrint);
    // Said before the run, which never starts.
    EXPECT_TRUE(corridas.isEmpty());
    EXPECT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->nNavigation1->Style(), int(Print_Back));
    EXPECT_TRUE(reg("REP_PRENOM").trimmed().isEmpty());
}

TEST_P(PrenominaVentana, FaltasDeLaEmpresaDeNomina)
{
    for (const char* r : {"EMPCONCF07=41", "EMPCONCF707=42", "EMPNOMIF07= 1-3 ", "EMPCONCF12=51", "EMPCONCF712=52", "EMPNOMIF12=",
                          "EMPCONCF7=99"}) {
        const QStringList p = QString::fromLatin1(r).split(QLatin1Char('='));
        poner(p[0].toLatin1().constData(), p[1]);
    }
    const struct {
        int empresa, concepto, septimo;
        const char* nominas;
    } casos[] = {{7, 41, 42, "1-3"}, {12, 51, 52, ""}, {3, 0, 0, ""}};
    for (const auto& c : casos) {
        const FaltasEmpresa f = leerFaltasEmpresa(c.empresa);
        EXPECT_EQ(f.concepto, c.concepto) << c.empresa;
        EXPECT_EQ(f.conceptoSeptimo, c.septimo) << c.empresa;
        EXPECT_EQ(f.nominas, QString::fromLatin1(c.nominas)) << c.empresa;
    }
}

TEST_P(PrenominaVentana, PeriodoDeCalculoDespuesDeLaCorrida)
{
    auto w = ventana();
    // Weekly: nothing stored after the run.
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(calculo(1, 10), (QPair<QDate, QDate>()));

    // Half-month: the dates of the run become the calculation period of the current period.
    elegirTipo(*w, 2);
    EXPECT_EQ(w->nlblSemana->Caption(), QStringLiteral("QUINCENA 5"));
    EXPECT_TRUE(w->ModificarPeriodo->isVisibleTo(w.get()));
    w->ModificarPeriodo->setValue(true);
    w->ModificarPeriodo_Click();
    EXPECT_TRUE(w->FechaInicial->Enabled());
    w->FechaFinal->setText(QDate(2026, 3, 12));
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(calculo(2, 5), qMakePair(QDate(2026, 3, 1), QDate(2026, 3, 12)));
    EXPECT_FALSE(w->ModificarPeriodo->Value());
    EXPECT_FALSE(w->FechaInicial->Enabled() || w->FechaFinal->Enabled());
    // The end moved earlier is noted.
    EXPECT_TRUE(w->Frame4->isVisibleTo(w.get()));
    EXPECT_TRUE(w->lblInicio->Caption().startsWith(QStringLiteral("- La fecha final del periodo ha sido modificada del ")));
}

TEST_P(PrenominaVentana, PeriodoModificadoAMano)
{
    exec(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPFECIPRE = ?, IPFECFPRE = ? WHERE IPTIPO = 2 AND IPNO = 5"),
         {Sql::fechaParam(QDate(2026, 3, 3)), Sql::fechaParam(QDate(2026, 3, 13))});
    poner("REP_PRENOM", QStringLiteral("|0|0|2|1|"));
    auto w = ventana();
    // The calculation dates replace the period's own, and the notes say so.
    EXPECT_EQ(fecha(w->FechaInicial), QDate(2026, 3, 3));
    EXPECT_EQ(fecha(w->FechaFinal), QDate(2026, 3, 13));
    EXPECT_TRUE(w->Frame4->isVisibleTo(w.get()));
    EXPECT_EQ(w->lblInicio->Caption(), notasRangos(QDate(2026, 3, 1), QDate(2026, 3, 15), QDate(2026, 3, 3), QDate(2026, 3, 13)));

    // With calculation dates already stored, modifying asks first; No leaves everything.
    boxes().queue(kv::vbNo);
    w->ModificarPeriodo->setValue(true);
    w->ModificarPeriodo_Click();
    EXPECT_EQ(boxes().prompts(), QStringList {QStringLiteral("¿Desea modificar la fecha de cálculo del período?")});
    EXPECT_FALSE(w->ModificarPeriodo->Value());
    EXPECT_FALSE(w->FechaInicial->Enabled());
    boxes().queue(kv::vbYes);
    w->ModificarPeriodo->setValue(true);
    w->ModificarPeriodo_Click();
    EXPECT_TRUE(w->FechaInicial->Enabled() && w->FechaFinal->Enabled());

    // A validated date is stored at once with the other box's value, in no particular order.
    w->FechaValidada(true, QDate(2026, 3, 14));
    EXPECT_EQ(calculo(2, 5), qMakePair(QDate(2026, 3, 14), QDate(2026, 3, 13)));
    w->FechaValidada(false, QDate(2026, 3, 15));
    EXPECT_EQ(calculo(2, 5), qMakePair(QDate(2026, 3, 14), QDate(2026, 3, 15)));
    EXPECT_TRUE(w->FechaFinal->Enabled());
    w->FechaFinal_LostFocus();
    EXPECT_FALSE(w->FechaInicial->Enabled() || w->FechaFinal->Enabled());
    EXPECT_TRUE(corridas.isEmpty());
}

TEST_P(PrenominaVentana, FechasDeCalculoAnteriores)
{
    config(QStringLiteral("ITPTIP"), QStringLiteral("SSNNS"));
    exec(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPFECIPRE = ?, IPFECFPRE = ? WHERE IPTIPO = 2 AND IPNO = 4"),
         {Sql::fechaParam(QDate(2026, 2, 17)), Sql::fechaParam(QDate(2026, 2, 27))});
    periodo(5, 1, QStringLiteral("ESPECIAL 1"), QDate(2026, 1, 1), QDate(2026, 1, 31));
    Usuario().SET_IPNO(5, 1);
    Usuario().SET_IPYEAR(5, 2026);
    PRO_PERCALC p;
    p.cargar(2);
    ASSERT_EQ(p.nGrid1->Rows(), 3);
    EXPECT_EQ(p.nGrid1->TextMatrix(3, PRO_PERCALC::ColTipoDesc).toString(), QStringLiteral("Especial"));
    EXPECT_EQ(p.nGrid1->Row(), 2);
    const auto fila = [&](long r) {
        QStringList l;
        for (int c = 1; c <= 4; ++c) l << p.nGrid2->TextMatrix(r, c).toString();
        return l.join(QLatin1Char('|'));
    };
    // The period before the current one, with its calculation dates.
    ASSERT_EQ(p.nGrid2->Rows(), 1);
    EXPECT_EQ(fila(1), QStringLiteral("4|QUINCENA 4|17/02/2026|27/02/2026"));
    // The current period is the first: it is shown itself, with its own dates.
    p.nGrid1_Click(3);
    ASSERT_EQ(p.nGrid2->Rows(), 1);
    EXPECT_EQ(fila(1), QStringLiteral("1|ESPECIAL 1|01/01/2026|31/01/2026"));
    // A week whose previous period is not in the catalogue shows nothing.
    p.nGrid1_Click(1);
    EXPECT_EQ(p.nGrid2->Rows(), 0);
}

TEST_P(PrenominaVentana, CorridaCanceladaPorElBoton)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                        "VALUES (11, 'PEREZ/LOPEZ/ANA', 1001, 1, 1, 1, 1, ?, 'NNNNNNS')"),
         {altaEnero2020()});
    struct Cuenta : ConsumidorPrenomina {
        int empleados = 0;
        int fines = 0;
        bool cancelada = false;
        void empleado(const EmpleadoCorrida&) override { ++empleados; }
        void fin(const AvisosPrenomina&, const TotalesConcepto&, bool c) override
        {
            ++fines;
            cancelada = c;
        }
    };
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.mandarImpresion = false;
        SalidasPrenomina salidas(kv::printer());
        auto* cuenta = new Cuenta;
        salidas.agrega(std::unique_ptr<ConsumidorPrenomina>(cuenta));
        kv::printer().setCancelado(true); // pressed before the first employee
        CorridaPrenomina corrida(o);
        EXPECT_EQ(corrida.Reporte(salidas), CorridaPrenomina::Cancelada);
        EXPECT_EQ(cuenta->empleados, 0);
        EXPECT_EQ(cuenta->fines, 1);
        EXPECT_TRUE(cuenta->cancelada);
        EXPECT_FALSE(kv::printer().Cancelado());
    }
}

// The clerk types one employee in "No de empleado :" and leaves the box with Tab: the run goes
// over him alone.
TEST_P(PrenominaVentana, CorridaDelEmpleadoTecleado)
{
    for (long n : {11L, 12L, 13L})
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                            "VALUES (?, 'PEREZ/LOPEZ/ANA', 1001, 1, 1, 1, 1, ?, 'NNNNNNS')"),
             {qlonglong(n), altaEnero2020()});
    QList<long> corridos;
    REP_PRENOMINA w;
    correrDeVerdad(w, [&](const EmpleadoCorrida& e) { corridos << e.ntrab; });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.SelEmpleado->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(w.SelEmpleado->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.opciones().selEmpleado, QStringLiteral("12"));
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(corridos, QList<long>{12});
    w.close();
}

// "Equivalen a" takes the fraction a clerk types: every three late days are half an absence,
// and the run pays the converted day as half an absence of the lateness concept, where the
// whole number the box used to keep paid five.
TEST_P(PrenominaVentana, FaltasPorRetardoEnFraccionTecleada)
{
    config(QStringLiteral("ICDIASLAB"), QStringLiteral("1"));
    config(QStringLiteral("ICFALTAS"), QStringLiteral("2"));
    QString horario;
    for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                        "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
    cParametrosMotor::olvidar();
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                        "VALUES (14, 'PEREZ/LOPEZ/ANA', 1001, 1, 1, 1, 1, ?, 'NNNNNSS')"),
         {altaEnero2020()});
    // Late on Monday, Tuesday and Wednesday, on time on Thursday and Friday.
    for (int i = 0; i < 5; ++i)
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                            "VALUES (?, 14, 1, ?, 17001)"),
             {Sql::fechaParam(kLunes.addDays(i)), i < 3 ? 8301 : 8001});
    poner("REP_RETFAL", QStringLiteral("1"));
    poner("REP_NUMRET", QStringLiteral("3"));
    poner("REP_NUMFAL", QStringLiteral("1"));
    poner("REP_CFALTA", QStringLiteral("20"));
    QStringList conceptos;
    {
        REP_PRENOMINA w;
        correrDeVerdad(w, [&](const EmpleadoCorrida& e) {
            for (const auto& c : *e.conceptos) conceptos << QStringLiteral("%1|%2|%3").arg(e.ntrab).arg(c.Concepto).arg(c.Unidades, 0, 'g', 4);
        });
        w.resize(1100, 720);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.nTabStrip1->setTabSelected(3);
        QApplication::processEvents();
        ASSERT_TRUE(w.FaltasPorSancion->Enabled());
        ASSERT_TRUE(kvtest::teclea(w.FaltasPorSancion, QStringLiteral("0.5")));
        EXPECT_EQ(w.FaltasPorSancion->CurrentText().trimmed(), QStringLiteral("0.5"));
        EXPECT_EQ(w.opciones().faltasPorSancion, 0.5);
        kvtest::foto(QStringLiteral("REP_PRENOMINA-equivalen-a"), &w);
        w.nNavigation1_Click(NavPrint);
        w.close();
    }
    // Wednesday, the third late day, is half an absence; no other day is converted.
    EXPECT_EQ(conceptos.filter(QStringLiteral("|20|")), QStringList{QStringLiteral("14|20|0.5")}) << conceptos.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reg("REP_NUMFAL"), QStringLiteral("0.5"));
    // Opened again, the box shows the half it stored.
    auto w = ventana();
    EXPECT_EQ(w->opciones().faltasPorSancion, 0.5);
}

// The options of the tabs set by keys as a clerk sets them, and what the run then keeps: the
// tabs walked by the arrow keys of the strip, the boxes typed and left by Tab, the absences for
// lateness switched on by Space, the run started by Enter on the bar.
TEST_P(PrenominaVentana, OpcionesDeLasPestanasPorTeclas)
{
    NewModule::shared().gCnn = &cnn(); // the concept boxes look their keys up through it
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    for (int c : {20, 21})
        exec(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"), {c, QStringLiteral("FALTAS %1").arg(c)});
    {
        REP_PRENOMINA w;
        correrDeVerdad(w, [](const EmpleadoCorrida&) {});
        w.resize(1100, 720);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        nTabStrip* t = w.nTabStrip1;
        const char* pestanas[] = {"Generación", "Configurar", "Especiales", "Código Especial", "Después de calcular empleado"};
        ASSERT_EQ(t->Tabs(), 5);
        t->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(t->TabSelected(), 1);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(t->Caption(i), QString::fromUtf8(pestanas[i - 1]));
            if (i < 5) QTest::keyClick(t, Qt::Key_Right);
            EXPECT_EQ(t->TabSelected(), std::min(i + 1, 5));
        }
        for (int i = 0; i < 3; ++i) QTest::keyClick(t, Qt::Key_Left);
        ASSERT_EQ(t->TabSelected(), 2);
        ASSERT_TRUE(kvtest::teclea(w.CortePrimeraQuincena, QStringLiteral("12")));
        ASSERT_TRUE(kvtest::teclea(w.CorteSegundaQuincena, QStringLiteral("27")));
        t->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t, Qt::Key_Right);
        ASSERT_EQ(t->TabSelected(), 3);
        EXPECT_FALSE(w.RetardosPorFalta->Enabled());
        w.HabilitarFaltasPorRetardo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.HabilitarFaltasPorRetardo, Qt::Key_Space);
        ASSERT_TRUE(w.RetardosPorFalta->Enabled());
        const struct {
            nText* caja;
            const char* teclas;
        } cajas[] = {{w.RetardosPorFalta, "3"}, {w.FaltasPorSancion, "0.5"}, {w.ConceptoFaltas, "20"}, {w.ConceptoFaltasSeptimo, "21"}};
        for (const auto& c : cajas) ASSERT_TRUE(kvtest::teclea(c.caja, QString::fromLatin1(c.teclas))) << c.teclas;
        w.nNavigation1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.nNavigation1, Qt::Key_Return);
        QApplication::processEvents();
        w.close();
    }
    const struct {
        const char* clave;
        const char* valor;
    } guardados[] = {{"REP_PREC1", "12"}, {"REP_PREC2", "27"}, {"REP_RETFAL", "1"}, {"REP_NUMRET", "3"},
                     {"REP_NUMFAL", "0.5"}, {"REP_CFALTA", "20"}, {"REP_CFSEP", "21"}};
    for (const auto& g : guardados) EXPECT_EQ(reg(g.clave), QString::fromLatin1(g.valor)) << g.clave;
    // Opened again, the window shows what the run kept.
    auto w = ventana();
    const OpcionesPrenomina o = w->opciones();
    EXPECT_EQ(o.cortePrimeraQuincena, 12);
    EXPECT_EQ(o.corteSegundaQuincena, 27);
    EXPECT_TRUE(o.habilitarFaltasPorRetardo);
    EXPECT_EQ(o.retardosPorFalta, 3);
    EXPECT_EQ(o.faltasPorSancion, 0.5);
    EXPECT_EQ(o.conceptoFaltas, 20);
    EXPECT_EQ(o.conceptoFaltasSeptimo, 21);
}

// A clerk keeps a payroll company's pre-payroll concepts in "Catálogo de empresas" by keys and
// saves them; the pre-payroll run for that company, its number typed in "Empresa:", applies them:
// the absence deduction of the seventh day takes the company's "Faltas " concept for the payrolls
// of its filter, and the absence of an employee not validated is paid with its "Días laborados "
// concept.
TEST_P(PrenominaVentana, AjustesTecleadosEnElCatalogoDeEmpresasLleganALaCorrida)
{
    {
        // the look-ups of both windows (payroll companies, concepts)
        kv::Registro r;
        kv::personnel::registrar(r);
        kv::payroll::registrar(r);
    }
    NewModule::shared().gCnn = &cnn(); // the catalogue's record bar works on the company
    QString horario;
    for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                        "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
    for (const char* a : {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "TURNO_POR=E"}) {
        const QStringList p = QString::fromLatin1(a).split(QLatin1Char('='));
        config(p[0], p[1]);
    }
    cParametrosMotor::olvidar();
    for (int c : {41, 42, 43, 44})
        exec(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"), {c, QStringLiteral("CONCEPTO %1").arg(c)});
    // 11 works Monday to Friday; 13, not validated, Monday to Thursday; both of company 7.
    for (const auto& [n, nnomi, validar] : {std::tuple{11L, 1001L, 0}, std::tuple{13L, 1003L, 1}})
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC, "
                            "NEMP, NNOVALIDAR) VALUES (?, 'PEREZ/LOPEZ/ANA', ?, 1, 1, 1, 1, ?, 'NNNNNNS', 7, ?)"),
             {qlonglong(n), qlonglong(nnomi), altaEnero2020(), validar});
    for (int i = 0; i < 5; ++i) diaTrabajado(11, kLunes.addDays(i));
    for (int i = 0; i < 4; ++i) diaTrabajado(13, kLunes.addDays(i));

    {
        VA_CATEMP e;
        e.show();
        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        ASSERT_TRUE(kvtest::teclea(e.campo(VA_CATEMP::txtNumero), QStringLiteral("7")));
        ASSERT_TRUE(kvtest::teclea(e.campo(VA_CATEMP::txtNombre), QStringLiteral("ACME")));
        const struct {
            int caja;
            const char* texto;
        } tecleados[] = {{1, "41"}, {2, "42"}, {3, "43"}, {4, "44"}, {5, "1003"}, {6, "1000-1999"}};
        for (const auto& t : tecleados) ASSERT_TRUE(kvtest::teclea(e.ajuste(t.caja), QString::fromLatin1(t.texto))) << t.caja;
        QTest::mouseClick(e.barra(), Qt::LeftButton, {}, e.barra()->buttonRect(10).center());
        QApplication::processEvents();
        ASSERT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        e.close();
    }

    QMap<long, QString> conceptos;
    REP_PRENOMINA w;
    correrDeVerdad(w, [&conceptos](const EmpleadoCorrida& e) {
        QStringList l;
        for (const auto& c : *e.conceptos) l << QStringLiteral("%1:%2").arg(c.Concepto).arg(c.Unidades, 0, 'g', 4);
        conceptos.insert(e.ntrab, l.join(QLatin1Char(' ')));
    });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(kvtest::teclea(w.SelEmpresa, QStringLiteral("7")));
    EXPECT_EQ(w.opciones().selEmpresa, QStringLiteral("7"));
    int correr = 0;
    for (int pos = 1; pos <= w.nNavigation1->buttonCount() && !correr; ++pos)
        if (w.nNavigation1->buttonCode(pos) == NavPrint) correr = pos;
    ASSERT_GT(correr, 0);
    QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(correr).center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Saturday's absence: its seventh-day deduction under the company's "Faltas " concept.
    EXPECT_EQ(conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 43:0.1667");
    // Friday's and Saturday's absences of the employee not validated paid under "Días laborados ".
    EXPECT_EQ(conceptos.value(13).toStdString(), "1:4 3:1 41:2");
    w.close();
    NewModule::shared().gCnn = nullptr;
}

KV_DB_TEST_SUITE(PrenominaVentana);

} // namespace prenomina_ventana
