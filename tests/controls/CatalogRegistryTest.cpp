// The catalogue registry: parsing definitions and finding entries by name.
#include "ControlsTestUtil.h"
#include "controls/nAdo.h"

namespace {

// Slots are numbered from 1 in an empty registry, so the exact indexes expected below depend on
// the reset before each test. The boxes record every message and answer it with the default unless
// a test queues an answer.
class CatalogRegistry : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
};

// Each definition brings a new name, so each takes the next slot and the cases must stay in this
// order.
TEST_F(CatalogRegistry, ParsesDefinitions)
{
    struct Case {
        const char* def;
        int index;
        const char* nombre;
        const char* tabla;
        const char* clave;
        int ancho;
        const char* desc;
        int anchoDesc;
    };
    // The cases differ in punctuation: a comma may or may not follow the table name or the key's
    // width. The last one gives no table, and its name RELOJES serves as the table too.
    const Case cases[] = {
        {"TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50", 1, "TURNOS", "CATALOGO TURNOS", "Clave", 3, "Nombre", 50},
        {"CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30", 2, "CCDP", "CATALOGO CENTROS DE COSTOS", "CCTO_ID", 8,
         "ICDNOM", 30},
        {"MOVIMIENTOS,CATALOGO MOVIMIENTOS,|Clave,3,|Nombre,50", 3, "MOVIMIENTOS", "CATALOGO MOVIMIENTOS", "Clave", 3,
         "Nombre", 50},
        {"RELOJES|REL_CVE,2|REL_DESC,50", 4, "RELOJES", "RELOJES", "REL_CVE", 2, "REL_DESC", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def);
        EXPECT_EQ(NewModule::AddCatalogo(QString::fromUtf8(c.def)), c.index);
        const tCatalogo* e = NewModule::catalogo(c.index);
        // An ASSERT, because the checks that follow dereference e.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(e->Tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(e->CampoClave, QString::fromUtf8(c.clave));
        EXPECT_EQ(e->AnchoClave, c.ancho);
        EXPECT_EQ(e->CampoDescripcion, QString::fromUtf8(c.desc));
        EXPECT_EQ(e->AnchoDescripcion, c.anchoDesc);
    }
    EXPECT_TRUE(boxes.prompts.isEmpty());
}

// Covers the sections after key and description, and what a second definition of the same name
// changes and keeps.
TEST_F(CatalogRegistry, FurtherColumnsAndReplacementInPlace)
{
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("EMPRESAS,CATALOGO EMPRESAS,|Clave,2|Nombre,70|RFC,13|Zona,4")), 1);
    const tCatalogo* e = NewModule::catalogo(1);
    // RFC,13 and Zona,4 are the sections beyond the first two. Columnas and Anchos count from 0,
    // unlike the catalogue slots, so Anchos[1] is the width of Zona.
    ASSERT_EQ(e->Columnas.size(), 2);
    EXPECT_EQ(e->Columnas[0], QStringLiteral("RFC"));
    EXPECT_EQ(e->Anchos[1], 4);
    NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
    // a definition with a registered name (any case) overwrites that entry in its slot
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("empresas,CAT EMP|Id,4|Nom,30")), 1);
    // TURNOS took slot 2 and the second EMPRESAS went back into slot 1, so three calls leave two
    // entries. The entry is looked up again below instead of using e across calls that change the
    // registry.
    EXPECT_EQ(NewModule::gNumCatalogos(), 2);
    EXPECT_EQ(NewModule::catalogo(1)->Tabla, QStringLiteral("CAT EMP"));
    // without further sections the former further columns stay
    EXPECT_EQ(NewModule::catalogo(1)->Columnas.size(), 2);
}

// Every rejected definition returns 0, but what is left in the registry depends on how far the
// parsing got.
TEST_F(CatalogRegistry, RejectedDefinitions)
{
    // Name and key alone are too few sections: this is refused before anything is registered, as
    // the count of 0 below shows.
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS|Clave,3")), 0);
    ASSERT_EQ(boxes.prompts.size(), 1);
    EXPECT_EQ(boxes.prompts[0], QStringLiteral("Parámetros insuficientes para agregar el catálogo."));
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Revisar el código"));
    EXPECT_EQ(NewModule::gNumCatalogos(), 0);

    // Here the three sections are present but the key has no width. The name and table are stored
    // before that is found out, so a return of 0 does not mean an unchanged registry.
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS|Clave|Nombre,50")), 0);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("Parámetros insuficientes en el campo Llave del catálogo."));
    // the entry stays with its name and table, without a key
    ASSERT_EQ(NewModule::gNumCatalogos(), 1);
    EXPECT_EQ(NewModule::catalogo(1)->Tabla, QStringLiteral("CATALOGO TURNOS"));
    EXPECT_TRUE(NewModule::catalogo(1)->CampoClave.isEmpty());

    // The key section is complete this time, so the message is about the description, which lacks
    // its width.
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("X|K,1|Nombre")), 0);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("Parámetros insuficientes en el Nombre del catálogo."));

    // a width that is not a number goes to the error reporter; Cancel ends the call
    boxes.answers << NewModule::vbCancel;
    EXPECT_EQ(NewModule::AddCatalogo(QStringLiteral("Y|K,tres|D,5")), 0);
    EXPECT_TRUE(boxes.prompts.last().startsWith(QStringLiteral("Módulo nAdo.AddCatalogo.")));
}

// Name lookups ignore case. The control's lookup reports a miss in a box and returns 0, which
// can't be a slot because slots start at 1.
TEST_F(CatalogRegistry, LookupsByNameAndTable)
{
    NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
    NewModule::AddCatalogo(QStringLiteral("CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30"));
    // No connection is set up: these lookups need only the registry.
    nAdo ado;
    EXPECT_EQ(ado.BuscaCatalogo(QStringLiteral("turnos")), 1);
    EXPECT_TRUE(boxes.prompts.isEmpty());
    EXPECT_EQ(ado.BuscaCatalogo(QStringLiteral("NADA")), 0);
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("No se encontró el catálogo NADA."));
    // a table name finds the entry only where tables count
    EXPECT_EQ(NewModule::findCatalogo(QStringLiteral("catalogo centros de costos"), true), 2);
    EXPECT_EQ(NewModule::findCatalogo(QStringLiteral("catalogo centros de costos"), false), 0);
}

} // namespace
