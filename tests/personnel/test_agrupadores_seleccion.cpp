// "Selección de agrupadores": the selection text's rules, and the dialog's answer to its caller.
#include "SeleccionFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/mFormas.h"
#include "personnel/NOM_EMPLAGRUPAR.h"
#include "personnel/SeleccionAgrupadores.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace kvtest;
using kv::personnel::NOM_EMPLAGRUPAR;
using kv::personnel::SeleccionAgrupadores;

namespace {
QString agrupadoresN(int n)
{
    return QString(n, QLatin1Char('N'));
}

QList<int> agrupadoresClaves(const QList<SeleccionAgrupadores::Entrada>& l)
{
    QList<int> r;
    for (const auto& e : l) r << e.clave;
    return r;
}
} // namespace

TEST(SeleccionAgrupadores, TextRules)
{
    SeleccionAgrupadores s;
    s.setCatalogo({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {5, QStringLiteral("E")}});
    QList<SeleccionAgrupadores::Entrada> si, no;

    struct Caso {
        const char* nombre;
        QString inicial;
        std::function<void(SeleccionAgrupadores&)> accion;
        QString actual;
        QList<int> elegidos;
    };
    const Caso casos[] = {
        {"blank text", QStringLiteral("   "), {}, agrupadoresN(99), {}},
        {"marks only keys without a grouper", QStringLiteral("NNSS"), {}, agrupadoresN(99), {}},
        {"keeps a given length", QStringLiteral("SNNNN"), [](auto& x) { x.agregar(2); }, QStringLiteral("SSNNN"), {1, 2}},
        {"remove", QStringLiteral("SSNNS"), [](auto& x) { x.quitar(2); }, QStringLiteral("SNNNS"), {1, 5}},
        {"a short text grows to the key", QStringLiteral("S"), [](auto& x) { x.agregar(5); }, QStringLiteral("SNNNS"), {1, 5}},
        {"only the key's own character", QStringLiteral("S N N"), [](auto& x) { x.agregar(2); }, QStringLiteral("SSN N"), {1, 2}},
        {"add all", QString(), [](auto& x) { x.agregarTodo(); }, QStringLiteral("SSNNS") + agrupadoresN(94), {1, 2, 5}},
        {"remove all", QStringLiteral("SS"), [](auto& x) { x.quitarTodo(); }, agrupadoresN(99), {}},
    };
    for (const Caso& c : casos) {
        s.iniciar(c.inicial);
        s.listas(si, no);
        if (c.accion) {
            c.accion(s);
            s.listas(si, no);
        }
        EXPECT_EQ(s.actual(), c.actual) << c.nombre;
        EXPECT_EQ(agrupadoresClaves(si), c.elegidos) << c.nombre;
        EXPECT_EQ(si.size() + no.size(), 3) << c.nombre;
    }
    // Keys below the highest that have no grouper are passed over, not the end of the list.
    s.iniciar(QStringLiteral("NNNNS"));
    s.listas(si, no);
    EXPECT_EQ(agrupadoresClaves(no), (QList<int>{1, 2}));
    EXPECT_EQ(agrupadoresClaves(si), QList<int>{5});
}

namespace {
class AgrupadoresDialogoTest : public SeleccionEmpleadosTest {
protected:
    void grupos(std::initializer_list<int> claves)
    {
        for (int k : claves)
            exec(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (?, ?)"), {k, QStringLiteral("G%1").arg(k)});
    }
    // Runs Doit over a text, doing accion inside the running dialog.
    bool doit(QString& texto, std::function<void(NOM_EMPLAGRUPAR*)> accion)
    {
        QTimer::singleShot(0, [accion] {
            auto* d = qobject_cast<NOM_EMPLAGRUPAR*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            accion(d);
            if (d->isVisible()) d->reject();
        });
        bool modificado = false;
        NOM_EMPLAGRUPAR::Doit(texto, modificado);
        return modificado;
    }
};
} // namespace

TEST_P(AgrupadoresDialogoTest, AnswersOnlyAnAcceptedChange)
{
    grupos({1, 2, 5});
    // Nothing changed: the exit button closes and the empty text stays empty.
    QString texto;
    EXPECT_FALSE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        // its caption label is the caption band, not a second title under it
        EXPECT_EQ(d->lblCaption->geometry(), QRect(0, 0, d->width(), mFormas::kCaptionHeight));
        EXPECT_EQ(d->nGrid2->Rows(), 4); // three groupers and the empty row
        EXPECT_EQ(d->nGrid1->Rows(), 1);
        EXPECT_FALSE(d->nBtnAccion[1]->isEnabled());
        EXPECT_EQ(d->nBtnAccion[2]->ButtonStyle(), int(ExitButton));
        d->nBtnAccion_Click(2);
    }));
    EXPECT_TRUE(texto.isEmpty());

    // One chosen and dropped again, then accepted: the whole text of 99 "N".
    EXPECT_TRUE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        d->agregarFila(2);
        EXPECT_EQ(d->nGrid1->TextMatrix(1, 1).toInt(), 2);
        d->quitarFila(1);
        d->nBtnAccion_Click(1);
    }));
    EXPECT_EQ(texto, agrupadoresN(99));

    // The empty row after the entries stands for the last one; cancel restores and stays open.
    texto = QStringLiteral("SNNNN");
    EXPECT_TRUE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        d->agregarFila(3); // the empty row under groupers 2 and 5 takes 5
        EXPECT_EQ(d->seleccion().actual(), QStringLiteral("SNNNS"));
        EXPECT_EQ(d->nBtnAccion[2]->ButtonStyle(), int(CancelButton));
        d->nBtnAccion_Click(2);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->seleccion().actual(), QStringLiteral("SNNNN"));
        d->nButton1_Click(2); // add all
        d->nBtnAccion_Click(1);
    }));
    EXPECT_EQ(texto, QStringLiteral("SSNNS") + agrupadoresN(94));

    // Closed without accepting: unchanged.
    texto = QStringLiteral("SNNNN");
    EXPECT_FALSE(doit(texto, [](NOM_EMPLAGRUPAR* d) { d->nButton1_Click(3); }));
    EXPECT_EQ(texto, QStringLiteral("SNNNN"));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Worked by keys: Enter on a row of the groupers not chosen adds it, Enter on a chosen one drops
// it, and the text handed back is the one the keys made.
TEST_P(AgrupadoresDialogoTest, EnterAddsAndDropsTheRowItStandsOn)
{
    grupos({1, 2, 5});
    QString texto;
    EXPECT_TRUE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        ASSERT_TRUE(kvtest::vaARenglon(d->nGrid2, 3));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return); // 5 chosen
        ASSERT_TRUE(kvtest::vaARenglon(d->nGrid2, 1));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return); // 1 chosen
        EXPECT_EQ(d->seleccion().actual().left(5), QStringLiteral("SNNNS"));
        ASSERT_TRUE(kvtest::vaARenglon(d->nGrid1, 2));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return); // 5 dropped
        d->nBtnAccion_Click(1);
    }));
    EXPECT_EQ(texto, QStringLiteral("S") + agrupadoresN(98));
}

TEST_P(AgrupadoresDialogoTest, EmptyCatalogueAndKeysAbove99)
{
    QString texto = QStringLiteral("S");
    EXPECT_FALSE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        EXPECT_FALSE(d->nBtnAccion[1]->isEnabled());
        d->nButton1_Click(0);
        d->nBtnAccion_Click(1);
    }));
    EXPECT_EQ(texto, QStringLiteral("S"));

    grupos({1, 120});
    EXPECT_TRUE(doit(texto, [](NOM_EMPLAGRUPAR* d) {
        EXPECT_EQ(d->nGrid1->Rows(), 2);
        d->nButton1_Click(2);
        d->nBtnAccion_Click(1);
    }));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Se encontrarón registros en el catálogo de agrupadores con una clave mayor a 99.")));
    EXPECT_EQ(boxes().titles().first(), QStringLiteral("Mensaje del sistema"));
    // Adding all goes over the keys 1 to 99 only.
    EXPECT_EQ(texto, QStringLiteral("S") + agrupadoresN(98));
}

KV_DB_TEST_SUITE(AgrupadoresDialogoTest);
