/*
 * Registers the terminal screens under their text ids, each with a factory that builds the widget
 * when asked, an opening mode and, for some, a menu, a title and a condition. Two ids choose their
 * class inside the factory, so callers use the same id in every edition.
 */
#include "devices/terminales/ProgramasTerminales.h"

#include "core/Registro.h"
#include "core/Insta.h"
#include "devices/terminales/PRO_DISENADOR.h"
#include "devices/terminales/PRO_DISENO.h"
#include "devices/terminales/PRO_LECCOM.h"
#include "devices/terminales/PRO_LECINC.h"
#include "devices/terminales/PRO_LECTORCLUBES.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/PRO_LECTRJ_DISE.h"
#include "devices/terminales/PRO_LECTRJ_DISECOM.h"
#include "devices/terminales/VAR_TERMINALES.h"

void registrarProgramasTerminales(kv::Registro& r)
{
    // The one screen here opened as Ventana; the others are Modal. The factories give the widget
    // no parent, so whoever calls them receives it unowned.
    r.programa(QStringLiteral("VAR_TERMINALES"), [] { return new kv::devices::VAR_TERMINALES; }, mEngine::Ventana,
               kv::menu::Relojes, QStringLiteral("Catálogo de terminales"));
    // Opened by the terminal start and from the menus; modal and outside the history.
    // Edition 6 has the designed time-clock screen, under its own ids and under the standard one.
    r.programa(QStringLiteral("PRO_LECTRJ"),
               []() -> QWidget* {
                   // The edition is compared at each creation, not at registration. The lambda
                   // needs its declared QWidget* result because the two returns have different
                   // pointer types.
                   if (Insta::swEmpresa == Insta::kEdicion6) return new kv::devices::PRO_LECTRJ_DISE;
                   return new kv::devices::PRO_LECTRJ;
               },
               mEngine::Modal, kv::menu::Relojes, QStringLiteral("Terminal de reloj checador"));
    // Registered without menu or title, and without an edition test: this id gives the designed
    // screen in any edition.
    r.programa(QStringLiteral("PRO_LECTRJ_DISE"), [] { return new kv::devices::PRO_LECTRJ_DISE; }, mEngine::Modal);
    // A separate id, with a double T, for the same class; both spellings have to stay as they are
    // for callers that use them.
    r.programa(QStringLiteral("PRO_LECTTRJ_DISE"), [] { return new kv::devices::PRO_LECTRJ_DISE; }, mEngine::Modal);
    r.programa(QStringLiteral("PRO_LECCOM"),
               []() -> QWidget* {
                   // The same choice for the canteen: the standard id gives the designed screen in
                   // edition 6.
                   if (Insta::swEmpresa == Insta::kEdicion6) return new kv::devices::PRO_LECTRJ_DISECOM;
                   return new kv::devices::PRO_LECCOM;
               },
               mEngine::Modal, kv::menu::Comedor, QStringLiteral("Terminal de comedor"));
    r.programa(QStringLiteral("PRO_LECTRJ_DISECOM"), [] { return new kv::devices::PRO_LECTRJ_DISECOM; }, mEngine::Modal);
    r.programa(QStringLiteral("PRO_LECINC"), [] { return new kv::devices::PRO_LECINC; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Terminal de incidencias"));
    // The designed screens' notices and the free canvas: edition 6, whose screens they dress.
    const auto disenadas = [] { return Insta::swEmpresa == Insta::kEdicion6; };
    // The condition is passed as a function, so the edition is read when it is called; the next
    // registration shares it.
    r.programa(QStringLiteral("PRO_DISENO"), [] { return new kv::devices::PRO_DISENO; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Diseño de la pantalla del reloj"), disenadas);
    r.programa(QStringLiteral("PRO_DISENADOR"), [] { return new kv::devices::PRO_DISENADOR; }, mEngine::Modal, kv::menu::Relojes,
               QStringLiteral("Diseñador"), disenadas);
    // The club reader exists only for the club customer's edition.
    r.programa(QStringLiteral("PRO_LECTORCLUBES"), [] { return new kv::devices::PRO_LECTORCLUBES; }, mEngine::Modal,
               kv::menu::Relojes, QStringLiteral("Lector de acceso a clubes"), [] { return Insta::swEmpresa == Insta::kEdicion721; });
}
