// Pre-payroll scripts: statements, IF forms and their pairing, GOTO and labels, the functions and
// constants, AGREGA and its edition columns, BORRAR, and the error texts with their line numbers.
// A script is read once and run day after day; nothing outlives one run of it.
#include "common/TestDb.h"
#include "core/Insta.h"
#include "payroll/reglas/ScriptPrenomina.h"

#include <gtest/gtest.h>

namespace {

using kv::payroll::ConceptoNuevo;
using kv::payroll::EmpleadoScript;
using kv::payroll::Expresion;
using kv::payroll::ScriptPrenomina;

const QDate kScriptDia(2024, 1, 3); // a Wednesday

class ScriptTabla : public kv::payroll::TablaConceptos {
public:
    void AgregaConcepto(const ConceptoNuevo& c) override { filas.push_back(c); }
    bool existe(const QDate& fecha, int concepto) const override
    {
        for (const ConceptoNuevo& c : filas)
            if (c.fecha == fecha && c.concepto == concepto) return true;
        return false;
    }
    void borra(const QDate& fecha, int concepto, const QString& comentario) override
    {
        for (ConceptoNuevo& c : filas)
            if (c.fecha == fecha && c.concepto == concepto) {
                c = ConceptoNuevo();
                c.comentario1 = comentario;
            }
    }
    // "concept:units" of every row, in order.
    QString resumen() const
    {
        QStringList l;
        for (const ConceptoNuevo& c : filas) l << QString::number(c.concepto) + QLatin1Char(':') + QString::number(c.unidades);
        return l.join(QLatin1Char(' '));
    }
    std::vector<ConceptoNuevo> filas;
};

EmpleadoScript scriptEmpleado()
{
    EmpleadoScript e;
    e.numero = 77;
    e.agrupadores = QStringLiteral("NS");
    e.adicional = QStringLiteral("0012  7X");
    e.ccto = 4;
    e.depto = 9;
    e.puesto = 3;
    return e;
}

struct ScriptCaso {
    const char* texto;
    std::vector<std::pair<int, double>> constantes;
    const char* conceptos;
    const char* mensaje; // the first message box, "" for none
};

TEST(Script, TablaDeCasos)
{
    const ScriptCaso casos[] = {
        // blank and comment lines add nothing
        {"", {}, "", ""},
        {"' only a note\r\n\r\n   ' another", {}, "", ""},
        {"VAR_A = 5 ' five\r\nAGREGA(1, VAR_A, 0)", {}, "1:5", ""},
        {"var_a = 2\r\nagrega(var_a, 1, 0)", {}, "2:1", ""},
        // no precedence; script values are not rounded
        {"VAR_A = 2 + 3 * 4\r\nAGREGA(1, VAR_A, 0)", {}, "1:20", ""},
        {"VAR_A = 10 / 4\r\nAGREGA(1, VAR_A + 10%, 0)", {}, "1:2.75", ""},
        {"VAR_A = 10 / 3\r\nREDONDEAR_MEMORIA\r\nAGREGA(1, VAR_A * 3, 0)", {}, "1:9.99", ""},
        // one-line IF with ELSE, and the comparisons
        {"VAR_A = 6\r\nIF VAR_A > 5 THEN AGREGA(10, 1, 0) ELSE AGREGA(11, 1, 0)", {}, "10:1", ""},
        {"VAR_A = 5\r\nIF VAR_A > 5 THEN AGREGA(10, 1, 0) ELSE AGREGA(11, 1, 0)", {}, "11:1", ""},
        {"IF 5 => 5 THEN AGREGA(1, 1, 0)\r\nIF 4 =< 5 THEN AGREGA(2, 1, 0)\r\nIF 4 >< 5 THEN AGREGA(3, 1, 0)\r\n"
         "IF 5 == 5 THEN AGREGA(4, 1, 0)\r\nIF 6 >> 5 THEN AGREGA(5, 1, 0)\r\nIF 4 << 5 THEN AGREGA(6, 1, 0)",
         {},
         "1:1 2:1 3:1 4:1",
         ""},
        {"IF 1 = 1 THEN IF 2 = 2 THEN AGREGA(7, 1, 0)", {}, "7:1", ""},
        {"IF 1 = 1 THEN GOTO FIN\r\nAGREGA(1, 1, 0)\r\nFIN:\r\nAGREGA(2, 1, 0)", {}, "2:1", ""},
        // block IF without THEN; END IF closes it; ELSE IF is an ELSE
        {"IF ESFESTIVO = 1\r\nAGREGA(1, 1, 0)\r\nELSE\r\nAGREGA(2, 1, 0)\r\nEND IF\r\nAGREGA(3, 1, 0)", {{4, 1}}, "1:1 3:1", ""},
        {"IF ESFESTIVO = 1\r\nAGREGA(1, 1, 0)\r\nELSE\r\nAGREGA(2, 1, 0)\r\nEND IF\r\nAGREGA(3, 1, 0)", {}, "2:1 3:1", ""},
        {"IF ESFESTIVO = 1 THEN\r\nAGREGA(1, 1, 0)\r\nELSE IF ESFESTIVO = 7\r\nAGREGA(2, 1, 0)\r\nENDIF", {}, "2:1", ""},
        {"IF ESFESTIVO = 1 THEN\r\nAGREGA(1, 1, 0)\r\nELSE IF ESFESTIVO = 7\r\nAGREGA(2, 1, 0)\r\nENDIF", {{4, 1}}, "1:1", ""},
        // a failing block skips a nested block with its own ELSE
        {"IF ESFESTIVO = 1\r\n IF ESDOMINGO = 1\r\n AGREGA(1, 1, 0)\r\n ELSE\r\n AGREGA(2, 1, 0)\r\n ENDIF\r\nELSE\r\n"
         "AGREGA(3, 1, 0)\r\nENDIF\r\nAGREGA(4, 1, 0)",
         {},
         "3:1 4:1",
         ""},
        {"IF ESFESTIVO = 1\r\n IF ESDOMINGO = 1\r\n AGREGA(1, 1, 0)\r\n ELSE\r\n AGREGA(2, 1, 0)\r\n ENDIF\r\nELSE\r\n"
         "AGREGA(3, 1, 0)\r\nENDIF\r\nAGREGA(4, 1, 0)",
         {{4, 1}},
         "2:1 4:1",
         ""},
        // GOTO below and above; a label followed by a comment is not found
        {"GOTO FIN\r\nAGREGA(1, 1, 0)\r\nFIN:\r\nAGREGA(2, 1, 0)", {}, "2:1", ""},
        {"VAR_I = 0\r\nOTRA:\r\nVAR_I = VAR_I + 1\r\nAGREGA(VAR_I, 1, 0)\r\nIF VAR_I < 3 THEN GOTO OTRA", {}, "1:1 2:1 3:1", ""},
        {"GOTO FIN\r\nAGREGA(1, 1, 0)\r\nFIN: ' end", {}, "", "Goto FIN: no encontrado"},
        // names: undefined variables and constants, the payroll letters that read 0
        {"AGREGA(1, I12 + T3 + 2, 0)", {}, "1:2", ""},
        {"' note\r\nVAR_A = ESFESTIVOS", {}, "",
         "Error en la linea 2\r\nVAR_A = ESFESTIVOS No se encontró la constante o variable ESFESTIVOS"},
        {"AGREGA(VAR_X, 1, 0)", {}, "", "Error en la linea 1\r\nAGREGA(VAR_X, 1, 0) No se encontró la constante o variable VAR_X"},
        {"IF VAR_Z = 1 THEN AGREGA(1, 1, 0)", {}, "",
         "Error en la linea 1\r\nIF VAR_Z = 1 THEN AGREGA(1, 1, 0) No se encontró la constante o variable VAR_Z"},
        {"AGREGA(1, N5, 0)\r\nAGREGA(2, ESFESTIVO, 0)", {{4, 3}}, "1:0 2:3", ""},
        {"VAR_A = 5)", {}, "", "Error en la linea 1\r\nVAR_A = 5)"},
        {"' note\r\n\r\nVAR_A = 1 +\r\nAGREGA(1, 1, 0)", {}, "", "Error en la linea 3\r\nVAR_A = 1 +"},
        {"VAR_A 5", {}, "", "Error en la linea 1\r\nVAR_A 5"},
        {"IF VAR_A THEN AGREGA(1, 1, 0)", {}, "", "Error en la linea 1\r\nIF VAR_A THEN AGREGA(1, 1, 0)"},
        {"VAR_A = 2\r\nIF (VAR_A > 1) THEN AGREGA(1, 1, 0)", {}, "", "Error en la linea 2\r\nIF (VAR_A > 1) THEN AGREGA(1, 1, 0)"},
        // functions
        {"AGREGA(1, REDONDEA0(2.5), 0)\r\nAGREGA(2, REDONDEA0(0 - 2.5), 0)\r\nAGREGA(3, TRUNCA1(2.58), 0)\r\n"
         "AGREGA(4, TRUNCA2(2.589), 0)\r\nAGREGA(5, REDONDEA2(2.675), 0)\r\nAGREGA(6, TRUNCA0(0 - 2.7), 0)",
         {},
         "1:3 2:-3 3:2.5 4:2.58 5:2.68 6:-2",
         ""},
        {"AGREGA(1, ADICIONAL(3), 0)\r\nAGREGA(2, ADICIONAL(1), 0)\r\nAGREGA(3, ADICIONAL(2), 0)\r\n"
         "AGREGA(4, AGRUPACION(99), 0)\r\nAGREGA(5, AGRUPACION(2), 0)\r\nAGREGA(6, AGRUPACION(1), 0)",
         {},
         "1:3 2:12 3:7 4:0 5:1 6:0",
         ""},
        {"AGREGA(1, DIASEMANA(1012024), 0)\r\nAGREGA(2, DIASEMANA(25122023), 0)\r\nAGREGA(3, DIASEMANA, 0)", {}, "1:1 2:1 3:3", ""},
        {"AGREGA(5, 1, 0)\r\nAGREGA(1, CONC(5), 0)\r\nAGREGA(2, CONC(6), 0)", {}, "5:1 1:5 2:0", ""},
        {"AGREGA(1, REDONDEAHEXTRAS(1.2), 0)", {}, "1:1.5", ""},
        {"AGREGA(1, FECHA + TURNO, 0)", {{20, 9}, {28, 2}}, "1:11", ""},
        // AGREGA: the concept rounds a half to the even neighbour; fewer than three arguments fail
        {"AGREGA(2.5, 1, 0)\r\nAGREGA(3.5, 1, 0)", {}, "2:1 4:1", ""},
        {"AGREGA(10, 1)", {}, "", "Error en la linea 1\r\nAGREGA(10, 1)"},
        {"AGREGA(10, 1, VAR_Z)", {}, "", "Error en la linea 1\r\nAGREGA(10, 1, VAR_Z) No se encontró la constante o variable VAR_Z"},
        {"AGREGA(1, 2), 0)", {}, "", "Error en la función AGREGA(1, 2), 0)"},
        {"BORRAR()", {}, "", "Error en la linea 1\r\nBORRAR()"},
        // the depth message comes before the line's error
        {"VAR_A = (((((((((((((((((((((1)))))))))))))))))))))", {}, "", "20 Niveles de profundidad excedidos."},
    };
    const auto redondea = [](double x) { return x < 1.5 ? 1.5 : x; };
    for (const ScriptCaso& c : casos) {
        kvtest::MsgBoxRecorder cajas;
        Expresion::Constantes k {};
        for (const auto& [slot, v] : c.constantes) k[std::size_t(slot)] = v;
        ScriptTabla tabla;
        ScriptPrenomina(QString::fromUtf8(c.texto)).ejecuta(k, scriptEmpleado(), kScriptDia, QString(), tabla, redondea);
        EXPECT_EQ(tabla.resumen(), QString::fromUtf8(c.conceptos)) << c.texto;
        EXPECT_EQ(cajas.prompts().value(0), QString::fromUtf8(c.mensaje)) << c.texto;
        if (!cajas.titles().isEmpty() && cajas.prompts().value(0).startsWith(QLatin1String("Error en la linea"))) {
            EXPECT_EQ(cajas.titles().at(0), QStringLiteral("Empleado77")) << c.texto;
        }
    }
}

// The rows AGREGA and AGREGACOM add, with their edition columns.
TEST(Script, FilasAgregadas)
{
    const struct {
        int edicion;
        const char* texto;
        const char* c1;
        const char* c2;
        const char* desc;
    } casos[] = {
        {0, "AGREGA(10, 2, 0, HOLA)", "", "", "0"},
        {751, "AGREGA(10, 2, 0, hola, 1, 1)", "E0800 S1700", "15", "HOLA"},
        {751, "AGREGA(10, 2, 0, X)", "", "", "X"},
        {751, "AGREGA(10, 2, 0)", "", "", "0"},
        {121, "AGREGA(10, 2, 0, 2)", "", "", "Checada comida incompleta"},
        {121, "AGREGA(10, 2, 0, 5)", "", "", "Turno 5 sin checadas"},
        {121, "AGREGA(10, 2, 0, 9)", "", "", "Entrada anticipada"},
        {121, "AGREGA(10, 2, 0)", "", "", "0"},
    };
    const qint16 antes = Insta::swEmpresa;
    for (const auto& c : casos) {
        Insta::swEmpresa = static_cast<qint16>(c.edicion);
        Expresion::Constantes k {};
        k[3] = 15;  // MINRETARDOS
        k[28] = 6;  // TURNO
        k[43] = 4;  // ENTRADAANTICIPADA
        ScriptTabla tabla;
        ScriptPrenomina(QString::fromUtf8(c.texto)).ejecuta(k, scriptEmpleado(), kScriptDia, QStringLiteral("E0800 S1700"), tabla);
        ASSERT_EQ(tabla.filas.size(), 1u) << c.texto;
        const ConceptoNuevo& f = tabla.filas.front();
        EXPECT_EQ(f.comentario1, QString::fromUtf8(c.c1)) << c.edicion << c.texto;
        EXPECT_EQ(f.comentario2, QString::fromUtf8(c.c2)) << c.edicion << c.texto;
        EXPECT_EQ(f.descripcion, QString::fromUtf8(c.desc)) << c.edicion << c.texto;
        EXPECT_EQ(f.fecha, kScriptDia);
        EXPECT_EQ(f.ccto, 4);
        EXPECT_EQ(f.depto, 9);
        EXPECT_EQ(f.puesto, 3);
        EXPECT_EQ(f.turno, 6);
        EXPECT_FALSE(f.acumula);
    }
    Insta::swEmpresa = 121;
    {
        Expresion::Constantes k {};
        k[38] = 3; // left early wins over the fourth argument
        ScriptTabla tabla;
        ScriptPrenomina(QStringLiteral("AGREGA(10, 2, 0, 2)")).ejecuta(k, scriptEmpleado(), kScriptDia, QString(), tabla);
        EXPECT_EQ(tabla.filas.at(0).descripcion, QStringLiteral("Salida anticipada"));
    }
    Insta::swEmpresa = antes;

    ScriptTabla tabla;
    ScriptPrenomina(QStringLiteral("AGREGACOM(revisar entrada)\r\nAGREGACOM(A, B)")).ejecuta({}, scriptEmpleado(), kScriptDia, QString(), tabla);
    ASSERT_EQ(tabla.filas.size(), 1u);
    EXPECT_EQ(tabla.filas[0].concepto, 0);
    EXPECT_EQ(tabla.filas[0].comentario1, QStringLiteral("REVISAR ENTRADA"));
    EXPECT_EQ(tabla.filas[0].fecha, kScriptDia);
    EXPECT_EQ(tabla.filas[0].ccto, 0);
}

TEST(Script, BorrarSoloElDia)
{
    ScriptTabla tabla;
    for (const auto& [c, f] : {std::pair{10, kScriptDia}, std::pair{11, kScriptDia}, std::pair{10, kScriptDia.addDays(1)},
                               std::pair{10, kScriptDia}}) {
        ConceptoNuevo n;
        n.concepto = c;
        n.unidades = 1;
        n.fecha = f;
        tabla.AgregaConcepto(n);
    }
    ScriptPrenomina(QStringLiteral("BORRAR(5 * 2)")).ejecuta({}, scriptEmpleado(), kScriptDia, QString(), tabla);
    EXPECT_EQ(tabla.resumen(), QStringLiteral("0:0 11:1 10:1 0:0"));
    EXPECT_EQ(tabla.filas[0].comentario1, QStringLiteral("Captura en prenómina conc 10 e Incidencia el día 03/01/2024"));
}

// One script read once serves every day; variables never outlive a run; the end script gets
// the last day's date and values; a day without a value reads 0 rather than the day before's.
TEST(Script, DiasDelPeriodoYScriptFinal)
{
    kvtest::MsgBoxRecorder cajas;
    const ScriptPrenomina porDia(QStringLiteral("IF FECHA = 1 THEN VAR_A = 1\r\nAGREGA(VAR_A + TIPOTURNO, 1, 0)"));
    const ScriptPrenomina alFinal(QStringLiteral("AGREGA(90, FECHA, 0)\r\nAGREGA(91, VAR_A, 0)"));
    const QDate inicio(2024, 3, 4);
    ScriptTabla tabla;
    kv::payroll::solveE(porDia, alFinal, 3,
                        [&](int d, Expresion::Constantes& k, QDate& fecha, QString&) {
                            k[20] = d;
                            if (d != 2) k[27] = 4; // day 2 has no shift
                            fecha = inicio.addDays(d - 1);
                        },
                        scriptEmpleado(), tabla);
    // Day 1 adds concept 5; days 2 and 3 fail on VAR_A; the end script adds 90 and fails on 91.
    EXPECT_EQ(tabla.resumen(), QStringLiteral("5:1 90:3"));
    ASSERT_EQ(tabla.filas.size(), 2u);
    EXPECT_EQ(tabla.filas[1].fecha, QDate(2024, 3, 6));
    ASSERT_EQ(cajas.prompts().size(), 3);
    EXPECT_TRUE(cajas.prompts().at(2).startsWith(QStringLiteral("Error en la linea 2\r\nAGREGA(91, VAR_A, 0)")));

    // TIPOTURNO: day 2 without a shift reads 0, not day 1's 4.
    ScriptTabla turnos;
    kv::payroll::solveE(ScriptPrenomina(QStringLiteral("AGREGA(1, TIPOTURNO, 0)")), ScriptPrenomina(QStringLiteral("  ")), 2,
                        [&](int d, Expresion::Constantes& k, QDate& fecha, QString&) {
                            if (d == 1) k[27] = 4;
                            fecha = inicio.addDays(d - 1);
                        },
                        scriptEmpleado(), turnos);
    EXPECT_EQ(turnos.resumen(), QStringLiteral("1:4 1:0"));
}

// A script that jumps back for ever is ended as a faulty line instead of hanging the run.
TEST(Script, BucleSinFin)
{
    kvtest::MsgBoxRecorder cajas;
    ScriptTabla tabla;
    ScriptPrenomina(QStringLiteral("' keeps adding\r\nOTRA:\r\nVAR_A = 1\r\nGOTO OTRA")).ejecuta({}, scriptEmpleado(), kScriptDia, QString(), tabla);
    ASSERT_EQ(cajas.prompts().size(), 1);
    EXPECT_TRUE(cajas.prompts().at(0).startsWith(QStringLiteral("Error en la linea ")));
}

// DoubleToDate: the day number as written, with its leading zero lost or kept.
TEST(Script, DoubleToDate)
{
    kvtest::MsgBoxRecorder cajas;
    cajas.queue(kv::vbOK);
    EXPECT_EQ(kv::payroll::DoubleToDate(5032024), QDate(2024, 3, 5));
    EXPECT_EQ(kv::payroll::DoubleToDate(25122023), QDate(2023, 12, 25));
    EXPECT_EQ(kv::payroll::DoubleToDate(0), QDate(1899, 12, 30));
    EXPECT_EQ(kv::payroll::DoubleToDate(-3), QDate(1899, 12, 30));
    EXPECT_TRUE(cajas.prompts().isEmpty());
    EXPECT_EQ(kv::payroll::DoubleToDate(31022024), QDate(1899, 12, 30)); // no such day: reported
    EXPECT_EQ(cajas.prompts().size(), 1);
}

} // namespace
