// The printed pre-payroll listing on both engines, driven by the real run and read back from its
// PDF: employee blocks, the hours variant, department headers and counts in departmental order,
// the grand total and signatures, a cancelled run (with the exchange file finished with the
// employees done), and the listing of one supervisor's employees.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "PrenominaFixture.h"
#include "attendance/SchemaAttendance.h"
#include "controls/nConnection.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "attendance/correo/ListadosCorreo.h"
#include "payroll/RegistroPayroll.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/ArchivoIntercambio.h"
#include "payroll/prenomina/ListadoPrenomina.h"
#include "production/SchemaProduction.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace prenomina_listado {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

// Hands each employee to every consumer; cancels after a number of employees when asked.
class Ambos : public ConsumidorPrenomina {
public:
    explicit Ambos(std::vector<ConsumidorPrenomina*> c) : m_c(std::move(c)) {}
    void empleado(const EmpleadoCorrida& e) override
    {
        for (auto* c : m_c) c->empleado(e);
        ++hechos;
    }
    void fin(const AvisosPrenomina& a, const TotalesConcepto& t, bool cancelado) override
    {
        for (auto* c : m_c) c->fin(a, t, cancelado);
    }
    bool cancelado() override
    {
        if (cancelarTras >= 0 && hechos >= cancelarTras) return true;
        for (auto* c : m_c)
            if (c->cancelado()) return true;
        return false;
    }
    int hechos = 0;
    int cancelarTras = -1;

private:
    std::vector<ConsumidorPrenomina*> m_c;
};

class PrenominaListado : public kvtest::PrenominaDbTest {
protected:
    void empleado(long ntrab, int dep, int sup, int dias)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC, NSUP1) "
                            "VALUES (?, ?, 1001, 1, ?, 1, 1, ?, 'NNNNNNS', ?)"),
             {qlonglong(ntrab), QStringLiteral("PEREZ LOPEZ EMPLEADO %1").arg(ntrab), dep, altaEnero2020(), sup});
        for (int i = 0; i < dias; ++i) diaTrabajado(ntrab, kLunes.addDays(i));
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (1, 'DIAS TRABAJADOS'), (2, 'FALTAS'), (3, 'SEPTIMO'), (4, 'SEPTIMO FALTA')"));
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01', 1, 'PLANTA'), ('01 01', 2, 'ENSAMBLE'), ('01 02', 2, 'EMPAQUE')"));
        semana10(kLunes, {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "CCDP_FMTO=99 99"});
        empleado(11, 1, 5, 5);
        empleado(12, 1, 0, 0); // no days: an absence every day
        empleado(13, 1, 0, 3);
        empleado(14, 2, 5, 4);
        m_p.ModoArchivo();
    }
    OpcionesPrenomina opciones(int orden = 2)
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.orden = orden;
        return o;
    }
    // Runs the listing and gives the PDF's text.
    QString corre(const OpcionesPrenomina& o, CorridaPrenomina::Resultado esperado = CorridaPrenomina::Terminada)
    {
        ListadoPrenomina l(o, QStringLiteral("SEMANA 10"), m_p);
        l.listaErrores = [](sPrinter& p, const AvisosPrenomina&) { p.ImprimeRenglon(QStringLiteral("LISTA DE ERRORES")); };
        EXPECT_EQ(CorridaPrenomina(o).Reporte(l), esperado);
        return texto();
    }
    QString texto()
    {
        // Kept in the reports folder when one is set, one file per test and listing.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Read as a clerk reads it: headings over their values, no fields run together.
        const QString f = kvtest::guardarReporte(m_dir, QStringLiteral("prenomina-%1-%2.pdf")
                                                            .arg(QString::fromLatin1(info->name()).replace(QLatin1Char('/'), QLatin1Char('-')))
                                                            .arg(++m_listados), m_p);
        if (f.isEmpty()) return QStringLiteral("(sin PDF) ") + m_p.UltimoError();
        return plano(kvtest::pdfText(f));
    }
    // Blanks in a row count as one: the PDF's text spaces its columns only roughly.
    static QString plano(QString t) { return t.replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral(" ")); }
    // Each text appears, in this order.
    static void enOrden(const QString& t, const QStringList& partes)
    {
        qsizetype desde = 0;
        for (const QString& p : partes) {
            const qsizetype i = t.indexOf(p, desde);
            EXPECT_GE(i, 0) << "missing after position " << desde << ": " << p.toStdString() << "\n" << t.toStdString();
            if (i >= 0) desde = i + p.size();
        }
    }
    sPrinter m_p;
    QTemporaryDir m_dir;
    int m_listados = 0;
};

TEST_P(PrenominaListado, DepartamentosEnOrdenConSusTotales)
{
    const QString t = corre(opciones());
    enOrden(t, {QStringLiteral("Prenómina del período, SEMANA 10"), QStringLiteral("Nómina CC DP"),
                QStringLiteral("1001"), QStringLiteral("ENSAMBLE"), QStringLiteral("PEREZ LOPEZ EMPLEADO 11"), QStringLiteral("DIAS TRABAJADOS"),
                QStringLiteral("PEREZ LOPEZ EMPLEADO 12"), QStringLiteral("FALTAS"), QStringLiteral("PEREZ LOPEZ EMPLEADO 13"),
                QStringLiteral("Total Departemento, No. Empleados : 3"), QStringLiteral("EMPAQUE"), QStringLiteral("PEREZ LOPEZ EMPLEADO 14"),
                QStringLiteral("Total General, No. Empleados : 4"), QStringLiteral("T o t a l G e n e r a l"),
                QStringLiteral("No. Emp"), QStringLiteral("DIAS TRABAJADOS"), QStringLiteral("LISTA DE ERRORES")});
    // A department of one employee gets no count line; the cost centre repeats no department's.
    EXPECT_EQ(t.count(QStringLiteral("Total Departemento")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("Total Ctro de costo")));
    EXPECT_FALSE(t.contains(QStringLiteral("Elaboró")));
    // The employee's name once per block, the grand total 12 days worked by 3 employees.
    EXPECT_EQ(t.count(QStringLiteral("PEREZ LOPEZ EMPLEADO 11")), 1);
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("1 DIAS TRABAJADOS 12\\.00 0\\.00 3"))));
}

TEST_P(PrenominaListado, VariantesDelListado)
{
    // Numeric order: no department headers or counts during the run, the general count at the end.
    OpcionesPrenomina o = opciones(0);
    o.repetirNombre = true;
    o.agregarFirmas = true;
    QString t = corre(o);
    EXPECT_FALSE(t.contains(QStringLiteral("ENSAMBLE")));
    EXPECT_FALSE(t.contains(QStringLiteral("Nómina CC DP")));
    EXPECT_FALSE(t.contains(QStringLiteral("Total Departemento")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total General, No. Empleados : 4")));
    // Employee 11: days worked and its seventh, each line with the name.
    EXPECT_EQ(t.count(QStringLiteral("PEREZ LOPEZ EMPLEADO 11")), 4) << t.toStdString();
    for (const char* f : {"Elaboró", "Revisó", "Aprobó", "Autorizó", "----------------------"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(f))) << f;

    // Hours: one line per employee with the hours of the days worked in the normal-hours column.
    o = opciones(0);
    o.imprimirListado = true;
    t = corre(o);
    EXPECT_TRUE(t.contains(QStringLiteral("Hrs Norm."))) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("PEREZ LOPEZ EMPLEADO 11")), 1);
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("EMPLEADO 11 +1 +1 +0 +45\\.00 +0\\.00 +0\\.00 +0\\.00 +0\\.00"))))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("DIAS TRABAJADOS ")) && t.indexOf(QStringLiteral("DIAS TRABAJADOS")) < t.indexOf(QStringLiteral("T o t a l")));

    // Edition 120: three decimals for concepts 4, 5, 62 and 63 only.
    {
        const qint16 antes = Insta::swEmpresa;
        Insta::swEmpresa = 120;
        t = corre(opciones(0));
        Insta::swEmpresa = antes;
        EXPECT_TRUE(t.contains(QStringLiteral("SEPTIMO FALTA 0.333"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("SEPTIMO 0.83 "))) << t.toStdString();
    }

    // Nothing printed without "Mandar impresión" or with the time cards.
    for (int k = 0; k < 2; ++k) {
        o = opciones();
        (k == 0 ? o.mandarImpresion : o.imprimirTarjeta) = false;
        if (k == 1) o.imprimirTarjeta = true;
        ListadoPrenomina l(o, QStringLiteral("SEMANA 10"), m_p);
        EXPECT_FALSE(l.activo());
    }
}

// A cancelled run: "Generación cancelada.", no totals or warning list; the exchange file is
// finished with the employees done.
TEST_P(PrenominaListado, CorridaCancelada)
{
    for (int tras : {0, 1}) {
        boxes().clear();
        OpcionesPrenomina o = opciones(0);
        o.exportarArchivo = true;
        o.archivoSalida = m_dir.filePath(QStringLiteral("c%1.PRE").arg(tras));
        ListadoPrenomina l(o, QStringLiteral("SEMANA 10"), m_p);
        l.listaErrores = [](sPrinter& p, const AvisosPrenomina&) { p.ImprimeRenglon(QStringLiteral("LISTA DE ERRORES")); };
        ArchivosPrenomina a(o, 10);
        ASSERT_TRUE(a.abrir());
        Ambos ambos({&l, &a});
        ambos.cancelarTras = tras;
        EXPECT_EQ(CorridaPrenomina(o).Reporte(ambos), CorridaPrenomina::Cancelada);
        const QString t = texto();
        EXPECT_EQ(t.contains(QStringLiteral("PEREZ LOPEZ EMPLEADO 11")), tras == 1);
        EXPECT_FALSE(t.contains(QStringLiteral("T o t a l G e n e r a l")));
        EXPECT_FALSE(t.contains(QStringLiteral("Total General")));
        EXPECT_FALSE(t.contains(QStringLiteral("LISTA DE ERRORES")));
        EXPECT_EQ(boxes().prompts(), (QStringList {QStringLiteral("Generación cancelada."), QStringLiteral("La exportación ha finalizado.")}));
        EXPECT_FALSE(m_p.Cancelado()) << "the cancel mark is cleared for the next run";
        QFile f(o.archivoSalida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString error;
        const QByteArray b = kv::gzip::decompress(f.readAll(), 1 << 20, &error);
        const QList<QByteArray> lineas = b.split('\n');
        EXPECT_EQ(lineas.value(0), (QByteArray(tras == 0 ? "0" : "4").leftJustified(80, ' ') + "\r"));
        EXPECT_EQ(lineas.size(), tras == 0 ? 2 : 6) << b.toStdString(); // employee 11: four concepts
    }
    // The printer's own cancel mark stops the run before its first employee too.
    OpcionesPrenomina o = opciones(0);
    ListadoPrenomina l(o, QStringLiteral("SEMANA 10"), m_p);
    l.inicia();
    m_p.setCancelado(true);
    EXPECT_EQ(CorridaPrenomina(o).Reporte(l), CorridaPrenomina::Cancelada);
    EXPECT_FALSE(texto().contains(QStringLiteral("PEREZ")));
}

// A run that gathered warnings prints their list after the grand total and tells the clerk it is
// on the last pages; a run without warnings prints no list and says nothing.
TEST_P(PrenominaListado, ListaDeErroresAvisada)
{
    AvisosPrenomina conAvisos;
    conAvisos.agregaError(4, 11, QStringLiteral("PEREZ"), QStringLiteral("ENTRADA sin registro de SALIDA"), kLunes);
    for (const AvisosPrenomina& avisos : {AvisosPrenomina(), conAvisos}) {
        const bool hay = !avisos.avisos().empty();
        boxes().clear();
        ListadoPrenomina l(opciones(0), QStringLiteral("SEMANA 10"), m_p);
        l.listaErrores = [](sPrinter& p, const AvisosPrenomina&) { p.ImprimeRenglon(QStringLiteral("LISTA DE ERRORES")); };
        l.inicia();
        l.fin(avisos, TotalesConcepto(), false);
        EXPECT_EQ(texto().contains(QStringLiteral("LISTA DE ERRORES")), hay);
        EXPECT_EQ(boxes().prompts(), hay ? QStringList {QStringLiteral("Se detectaron errores. La lista se encuentra en la última hoja.")}
                                         : QStringList {});
    }
}

TEST_P(PrenominaListado, ListadoDeUnSupervisor)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_PRENOM"), QStringLiteral("guardado"));
    QSqlDatabase db = cnn().database();
    const QString pdf = m_dir.filePath(QStringLiteral("sup.pdf"));
    QString error;
    ASSERT_TRUE(listadoPrenominaSupervisorPdf(db, 5, kLunes, kLunes.addDays(6), pdf, &error)) << error.toStdString();
    const QString t = plano(kvtest::pdfText(pdf));
    enOrden(t, {QStringLiteral("Prenómina del período, SEMANA 10"), QStringLiteral("PEREZ LOPEZ EMPLEADO 11"), QStringLiteral("PEREZ LOPEZ EMPLEADO 14"),
                QStringLiteral("T o t a l G e n e r a l")});
    EXPECT_FALSE(t.contains(QStringLiteral("EMPLEADO 12")));
    EXPECT_FALSE(t.contains(QStringLiteral("EMPLEADO 13")));
    // A shorter range shortens the run: three days worked, not five.
    ASSERT_TRUE(listadoPrenominaSupervisorPdf(db, 5, kLunes, kLunes.addDays(2), pdf, &error)) << error.toStdString();
    EXPECT_TRUE(plano(kvtest::pdfText(pdf)).contains(QRegularExpression(QStringLiteral("1 +DIAS TRABAJADOS +6\\.00"))));
    // Printing for e-mail leaves the window's stored options alone.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_PRENOM")), QStringLiteral("guardado"));
    // The area's start-up gives the e-mail requests this listing.
    {
        kv::Registro r;
        kv::payroll::registrar(r);
        ASSERT_TRUE(bool(ListadosCorreo::listadoPrenomina()));
        const QString correo = m_dir.filePath(QStringLiteral("correo.pdf"));
        ASSERT_TRUE(ListadosCorreo::listadoPrenomina()(5, kLunes, kLunes.addDays(6), correo, error)) << error.toStdString();
        EXPECT_TRUE(plano(kvtest::pdfText(correo)).contains(QStringLiteral("PEREZ LOPEZ EMPLEADO 14")));
    }

    const struct {
        int sup;
        QDate desde, hasta;
    } malos[] = {{0, kLunes, kLunes}, {9, kLunes, kLunes}, {5, kLunes.addDays(3), kLunes}};
    for (const auto& k : malos) {
        error.clear();
        EXPECT_FALSE(listadoPrenominaSupervisorPdf(db, k.sup, k.desde, k.hasta, pdf, &error)) << k.sup;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Labour class 1 shows its position's description on each concept line; other classes do not.
TEST_P(PrenominaListado, PuestoDeLaClaseLaboralUno)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (7, 'JEFE DE LINEA')"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NPUESTO_NO = 7, NCL = CASE WHEN NTRAB = 11 THEN 1 ELSE 2 END"));
    OpcionesPrenomina o = opciones(0);
    o.repetirNombre = true;
    const QString t = corre(o);
    int lineas11 = 0;
    for (const QString& l : t.split(QLatin1Char('\n'))) {
        if (l.contains(QStringLiteral("EMPLEADO 11"))) {
            ++lineas11;
            EXPECT_TRUE(l.contains(QStringLiteral("JEFE DE LINEA"))) << l.toStdString();
        }
        if (l.contains(QRegularExpression(QStringLiteral("EMPLEADO 1[234]")))) {
            EXPECT_FALSE(l.contains(QStringLiteral("JEFE DE LINEA"))) << l.toStdString();
        }
    }
    EXPECT_GT(lineas11, 0) << t.toStdString();
}

// Edition 751: number, NDISP1 and name; each concept as its day, description, lateness and
// place, then either the position numbers and the day's punches or the comment cut over lines;
// comment rows without a concept on their own line; no amounts and no catalogue names.
TEST_P(PrenominaListado, LineasDeLaEdicion751)
{
    struct Edicion {
        qint16 antes = Insta::swEmpresa;
        Edicion() { Insta::swEmpresa = Insta::kEdicionZeltamora; }
        ~Edicion() { Insta::swEmpresa = antes; }
    } edicion;

    // Through the run: NDISP1 reaches the employee line. This edition reads its periods from the history.
    exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPYEAR, IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (2026, 1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = 'A7' WHERE NTRAB = 11"));
    QString t = corre(opciones(0));
    EXPECT_TRUE(t.contains(QStringLiteral("11 A7 PEREZ LOPEZ EMPLEADO 11"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Retardo"))) << t.toStdString();

    const auto c = [](int n, QDate f, const char* desc, const char* com, const char* com2) {
        ConceptoPrenomina r;
        r.Concepto = n;
        r.Unidades = 2.5;
        r.Importe = 123.45;
        r.Fecha = f;
        r.Ccto = 4;
        r.Depto = 6;
        r.Puesto = 9;
        r.Descripcion = QString::fromLatin1(desc);
        r.Comentario = QString::fromLatin1(com);
        r.Comentario2 = QString::fromLatin1(com2);
        return r;
    };
    const std::vector<ConceptoPrenomina> conceptos {
        c(1, kLunes.addDays(1), "RETARDO", "", "15"),
        c(2, kLunes.addDays(2), "PERMISO", "PERMISO AUTORIZADO POR EL JEFE DE TURNO EN PLANTA", ""),
        c(0, kLunes.addDays(3), "", "SIN CHECADA DE SALIDA", ""),
        c(0, kLunes.addDays(4), "", "  ", ""), // a blank comment prints nothing
    };
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) dias[size_t(i)].Fecha = kLunes.addDays(i);
    dias[1].ChecadasTexto = QStringLiteral("08:15 17:02");
    EmpleadoCorrida e;
    e.ntrab = 77;
    e.nombre = QStringLiteral("GARCIA RUIZ ANA");
    e.nnomi = 1001;
    e.disp1 = QStringLiteral("B3");
    e.conceptos = &conceptos;
    e.dias = &dias;
    {
        ListadoPrenomina l(opciones(0), QStringLiteral("SEMANA 10"), m_p);
        l.inicia();
        l.empleado(e);
        l.fin(AvisosPrenomina(), TotalesConcepto(), false);
    }
    t = texto();
    const QStringList lineas = t.split(QLatin1Char('\n'));
    const auto linea = [&](const QString& parte) {
        for (const QString& l : lineas)
            if (l.contains(parte)) return l.trimmed();
        return QStringLiteral("(sin línea: ") + parte + QLatin1Char(')');
    };
    EXPECT_EQ(linea(QStringLiteral("RETARDO")), QStringLiteral("77 B3 GARCIA RUIZ ANA 03/03/2026 RETARDO 15 4 6 9 4 6 9 08:15 17:02")) << t.toStdString();
    EXPECT_EQ(linea(QStringLiteral("PERMISO ")), QStringLiteral("04/03/2026 PERMISO 4 6 PERMISO AUTORIZADO POR EL")) << t.toStdString();
    EXPECT_EQ(linea(QStringLiteral("JEFE DE TURNO")), QStringLiteral("JEFE DE TURNO EN PLANTA"));
    EXPECT_EQ(linea(QStringLiteral("SIN CHECADA")), QStringLiteral("05/03/2026 SIN CHECADA DE SALIDA"));
    EXPECT_FALSE(t.contains(QStringLiteral("06/03/2026")));
    EXPECT_EQ(t.count(QStringLiteral("GARCIA")), 1);
    for (const char* nunca : {"2.50", "123.45", "DIAS TRABAJADOS", "FALTAS"}) EXPECT_FALSE(t.contains(QString::fromLatin1(nunca))) << nunca;
}

TEST(PrenominaListadoHoras, SumasDeLaLinea)
{
    const QDate lunes = kLunes, sabado = kLunes.addDays(5), domingo = kLunes.addDays(6);
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) dias[size_t(i)].Fecha = kLunes.addDays(i);
    dias[6].EsDescanso = true;
    const ConceptosHoras k {10, 1, 20, 21};
    const auto c = [](int n, double u, QDate f = {}, double horas = 0) {
        ConceptoPrenomina r;
        r.Concepto = n;
        r.Unidades = u;
        r.Fecha = f;
        r.UnidadesSec = horas;
        return r;
    };
    const struct {
        std::vector<ConceptoPrenomina> conceptos;
        int turnoNomi;
        double normales, extras, descanso, vacaciones, prima;
    } casos[] = {
        // The days worked give their hours, not their days; overtime on the rest day apart.
        {{c(1, 5, {}, 42.5), c(10, 2, lunes), c(10, 3, domingo)}, 1, 42.5, 2, 3, 0, 0},
        {{c(10, 1.5)}, 1, 0, 0, 1.5, 0, 0},                                // without a date: rest-day overtime
        {{c(10, 2, sabado)}, 1, 0, 2, 0, 0, 0},
        {{c(10, 2, sabado)}, 3, 0, 0, 2, 0, 0},                            // payroll shift 3: Saturday too
        {{c(21, 3), c(20, 0.75), c(2, 1), c(0, 9)}, 1, 0, 0, 0, 3, 0.75},   // other concepts count nowhere
    };
    for (const auto& t : casos) {
        EmpleadoCorrida e;
        e.turnoNomi = t.turnoNomi;
        e.conceptos = &t.conceptos;
        e.dias = &dias;
        const HorasListado h = sumaHorasListado(e, k);
        EXPECT_EQ((std::vector<double> {h.normales, h.extras, h.extrasDescanso, h.vacaciones, h.prima}),
                  (std::vector<double> {t.normales, t.extras, t.descanso, t.vacaciones, t.prima}))
            << t.conceptos.size() << " " << t.turnoNomi;
    }
}

KV_DB_TEST_SUITE(PrenominaListado);

} // namespace prenomina_listado
