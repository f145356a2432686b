// The authorised overtime listing on both engines, read back from its PDF: only authorised rows,
// the engine's overtime beside the authorised hours and their difference, repeated employees,
// the narrower layout without the difference, departmental totals closed at the end too, a
// restricted user, the cancel button, the customer's footer from its setting, and the window's
// checks that leave the listing as it is.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "reports/hours/HorasAutorizadas.h"
#include "reports/hours/VentanasHoras.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace horas_autorizadas {

using kv::reports::HorasAutorizadas;

const QDate kLunes(2026, 3, 2);

class HorasAutorizadasDb : public kvtest::HorasDbTest {
protected:
    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        exec(QStringLiteral("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave, HEDescripcion) VALUES (1, 'INVENTARIO')"));
        // Employee 1: two hours over with 1.5 authorised, none over with 3 authorised, and hours
        // entered but not authorised; 2: 1.5 over and authorised; 4: one authorised, none over.
        fila(1, 1, 19001, 1.5, 1);
        fila(1, 2, 17001, 3, 1);
        fila(1, 3, 19001, 2, 0);
        fila(2, 0, 18301, 1.5, 1);
        fila(4, 0, 17001, 1, 1);
    }
    void fila(long n, int dia, int salida, double horas, int autorizo)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, REG_HEHORAS, "
                            "REG_HESUPCVE, Reg_HEMotivo, REG_USUARIO, REG_MODIFICADO) VALUES (?, ?, 1, 8001, ?, ?, ?, 1, 1, ?)"),
             {Sql::fechaParam(kLunes.addDays(dia)), qlonglong(n), salida, horas, autorizo,
              Sql::fechaParam(QDateTime(kLunes.addDays(dia + 1), QTime(9, 30)))});
    }
    HorasAutorizadas::Opciones opciones()
    {
        auto o = HorasAutorizadas::defaults();
        o.desde = kLunes;
        o.hasta = kLunes.addDays(6);
        return o;
    }
    QString correr(HorasAutorizadas::Opciones& o)
    {
        HorasAutorizadas r;
        EXPECT_TRUE(r.imprimir(o));
        m_renglones = r.renglones();
        return textoPdf(m_dir);
    }
    QTemporaryDir m_dir;
    int m_renglones = 0;
};

TEST_P(HorasAutorizadasDb, RenglonesYDiferencia)
{
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO) VALUES (1, 'ADMIN', 0)"));
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 4);
    EXPECT_EQ(lineas(t, QStringLiteral("03-Mar-26")),
              QStringList{QStringLiteral("1 PEREZ LUIS Ma 03-Mar-26 2.00 1.50 0.50 ADMIN 04/03/2026 09:30 INVENTARIO")});
    // The employee's second row leaves number and name blank; computed minus authorised.
    EXPECT_EQ(lineas(t, QStringLiteral("04-Mar-26")),
              QStringList{QStringLiteral("Mi 04-Mar-26 0.00 3.00 -3.00 ADMIN 05/03/2026 09:30 INVENTARIO")});
    EXPECT_TRUE(lineas(t, QStringLiteral("05-Mar-26")).isEmpty()); // entered, not authorised
    EXPECT_TRUE(t.contains(QStringLiteral("Difer")));
    EXPECT_EQ(lineas(t, QStringLiteral("3.50")), QStringList{QStringLiteral("3.50 7.00")});
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXTAUTNO")), QStringLiteral("0"));

    auto n = opciones();
    n.sinDiferencia = true;
    const QString t2 = correr(n);
    EXPECT_FALSE(t2.contains(QStringLiteral("Difer")));
    EXPECT_EQ(lineas(t2, QStringLiteral("04-Mar-26")), QStringList{QStringLiteral("Mi 04-Mar-26 0.00 3.00 ADMIN 05/03/2026 09:30 INVENTARIO")});
    EXPECT_TRUE(HorasAutorizadas::defaults().sinDiferencia);
}

TEST_P(HorasAutorizadasDb, TotalesDepartamentalesHastaElFinal)
{
    auto o = opciones();
    o.orden = HorasAutorizadas::Departamental;
    const QString t = correr(o);
    EXPECT_EQ(lineas(t, QStringLiteral("Total")),
              QStringList({QStringLiteral("Total Departamento 1: 2 2.00 4.50"), QStringLiteral("Total Departamento 2: 1 1.50 1.50"),
                           QStringLiteral("Total Centro de costos 1: 3 3.50 6.00"), QStringLiteral("Total Departamento 1: 1 0.00 1.00"),
                           QStringLiteral("Total Centro de costos 2: 1 0.00 1.00"), QStringLiteral("Total general: 4 3.50 7.00")}))
        << t.toStdString();
    // Each cost centre after the first starts a page.
    EXPECT_EQ(kv::printer().Paginas(), 2);
}

TEST_P(HorasAutorizadasDb, UsuarioRestringidoYCancelar)
{
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 2);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    Usuario().USUARIO_CLOSE();

    // "Cancelar" stops the run at the next row.
    auto c = opciones();
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    HorasAutorizadas r;
    ASSERT_TRUE(r.imprimir(c));
    EXPECT_EQ(r.renglones(), 0);
    kv::printer().setCancelado(false);
}

TEST_P(HorasAutorizadasDb, SeleccionesYPieDelCliente)
{
    auto o = opciones();
    o.empleado = QStringLiteral("2-1");
    o.motivo = QStringLiteral("1");
    o.pie = true;
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 3);
    EXPECT_EQ(o.empleado, QStringLiteral("1-2"));
    EXPECT_TRUE(t.contains(QStringLiteral("Elaboró")));
    EXPECT_FALSE(t.contains(QStringLiteral("Revisado por")));

    // The customer's footer comes from the setting holding its company name.
    const QString antes = Insta::CIANOM;
    Insta::CIANOM = QStringLiteral("Aceros del Norte, S.A. de C.V.");
    EXPECT_FALSE(HorasAutorizadas::esClienteFirmas()); // no customer while the setting is empty
    RutinasAsistencia::RegisterPut(QStringLiteral("HEXTAUT_CLIENTE"), QStringLiteral("ACEROS DEL SUR"));
    EXPECT_FALSE(HorasAutorizadas::esClienteFirmas());
    RutinasAsistencia::RegisterPut(QStringLiteral("HEXTAUT_CLIENTE"), QStringLiteral("aceros del norte sa de cv"));
    EXPECT_TRUE(HorasAutorizadas::esClienteFirmas());
    const QString t2 = correr(o);
    EXPECT_TRUE(t2.contains(QStringLiteral("Revisado por")));
    Insta::CIANOM = antes;

    auto m = opciones();
    m.supervisor = QStringLiteral("1;2");
    HorasAutorizadas r;
    EXPECT_FALSE(r.imprimir(m));
    EXPECT_EQ(boxes().prompts().size(), 1);
}

TEST_P(HorasAutorizadasDb, EmpleadoFechaYCentroDelCatalogoNoCambianElListado)
{
    kv::reports::REP_HEXTAUT w;
    // Under their names, with their defaults: "Empleado" ticked, the catalogue check clear.
    ASSERT_EQ(w.findChild<nCheck*>(QStringLiteral("nChK2(0)")), w.empleado);
    ASSERT_EQ(w.findChild<nCheck*>(QStringLiteral("nChK2(1)")), w.fecha);
    ASSERT_EQ(w.findChild<nCheck*>(QStringLiteral("nCheck1")), w.nCheck1);
    EXPECT_EQ(w.fecha->Caption(), QStringLiteral("Fecha"));
    EXPECT_EQ(w.nCheck1->Caption(), QStringLiteral("Tomar centro de costo del catálogo de empleados"));
    EXPECT_TRUE(w.empleado->Value());
    EXPECT_FALSE(w.fecha->Value());
    EXPECT_FALSE(w.nCheck1->Value());
    // "Empleado" and "Fecha" are one choice.
    emit w.fecha->Click();
    EXPECT_TRUE(w.fecha->Value());
    EXPECT_FALSE(w.empleado->Value());
    emit w.empleado->Click();
    EXPECT_TRUE(w.empleado->Value());
    EXPECT_FALSE(w.fecha->Value());

    // The same rows and departmental totals whichever way the checks are set.
    w.txtOrden->setListIndex(HorasAutorizadas::Departamental);
    ASSERT_TRUE(mEngine::Preestablecer(&w, {{QStringLiteral("stxt(6)"), kLunes}, {QStringLiteral("stxt(7)"), kLunes.addDays(6)}}));
    const auto cuerpo = [this, &w] {
        w.nNavigation1_Click(NavPrint);
        const QString t = textoPdf(m_dir);
        return lineas(t, QStringLiteral("INVENTARIO")) + lineas(t, QStringLiteral("Total"));
    };
    const QStringList antes = cuerpo();
    EXPECT_EQ(antes.size(), 4 + 6) << antes.join(QLatin1Char('\n')).toStdString();
    emit w.fecha->Click();
    w.nCheck1->setValue(true);
    EXPECT_EQ(cuerpo(), antes);
}

KV_DB_TEST_SUITE(HorasAutorizadasDb);

} // namespace horas_autorizadas
