/*
 * Registers an opener for each finished screen, and that registration is what lets
 * registerBuiltScreens enable the menu commands. Most screens go through the registry's generic
 * addScreen. The register-request screens get an opener that also wires their request-flow box to
 * FCREAFIRMAINVIARE_TE. The three flow screens share one transmission screen through a common
 * holder. Each screen object is created at its first opening, kept in a QPointer and reused later;
 * if its parent window deletes it, the QPointer reads as null and the next opening builds a new
 * one.
 */
#include "masterdata/UCAMBIAPSW.h"
#include "masterdata/UCODICI.h"
#include "masterdata/UCODICI_NC.h"
#include "masterdata/UDATIAZIENDA.h"
#include "masterdata/UINDWEB.h"
#include "masterdata/UMATPRI.h"
#include "masterdata/UPERCORSI.h"
#include "masterdata/UPRODAZ.h"
#include "masterdata/UPROTREGISTRI.h"
#include "masterdata/USTRUTAB.h"
#include "masterdata/UTABACCISE.h"
#include "movements/UACCISE_DA.h"
#include "movements/UCANCMOVIM.h"
#include "movements/UCARSCAMP.h"
#include "movements/ULAVAGGI.h"
#include "movements/UMOSTRADETT.h"
#include "movements/UPRODUZIONE.h"
#include "movements/URAVVEDIM.h"
#include "movements/USCEGLICARSCAMP.h"
#include "movements/USCEGLIMOVIMENTO.h"
#include "pec/UACCOUNT_PEC.h"
#include "pec/UINVIA_PEC.h"
#include "pec/UPREVENTIVA.h"
#include "reports/UBILANCIO.h"
#include "reports/URIEPMESE.h"
#include "reports/UCONTROLLOMISURATORE.h"
#include "reports/URICCARSCAMP.h"
#include "reports/URICREGC.h"
#include "reports/URICREGDER.h"
#include "reports/URICREGL.h"
#include "reports/URICTUTTO.h"
#include "reports/USTAREGCARSCA.h"
#include "reports/USTAREGCARSCAMP.h"
#include "reports/USTAREGMPXGIORNI.h"
#include "reports/UTOTALIMP.h"
#include "shell/UINFO.h"
#include "shell/screen_registry.h"
#include "telematic/UCANCELLA_FILE_FIRMA.h"
#include "telematic/UCANCFLUSSO.h"
#include "telematic/UCHIUANNPROT_RETE.h"
#include "telematic/UCREAFIRMAINVIARE_TE.h"
#include "telematic/UCREAFIRMAINVIAREGISTRO.h"
#include "telematic/UMODPTROT_RETE.h"
#include "telematic/UPROT_RETE.h"
#include "telematic/URICRETE.h"
#include "telematic/URINUNCIA_RE_TE.h"
#include "telematic/UTELEMATICO.h"
#include "telematic/UVERIFICA_FLUSSO.h"

#include <memory>

namespace {

// A register-request screen whose CINVIA box opens the request-flow screen after it closes.
template <class Screen>
void addRequestScreen(ScreenRegistry &registry, ScreenId id)
{
    // The lambda is mutable so the captured QPointer, assigned at the first opening, persists in
    // the stored opener. The registry is captured by reference, so the request-flow screen is
    // looked up when the box is used, not when this screen is built.
    registry.add(id, [&registry, instance = QPointer<Screen>()](AppContext &context, QWidget *parent) mutable {
        if (!instance) {
            instance = new Screen(context, parent); // owned by its parent, the main window
            // The opener is set only when the screen is built, so a reused instance keeps the
            // context and parent of its first opening.
            instance->setRequestFlowOpener([&registry, &context, parent] {
                registry.open(ScreenId::FCREAFIRMAINVIARE_TE, context, parent);
            });
        }
        // exec() shows the screen modally and returns only when it is closed.
        instance->exec();
    });
}

// Every flow screen (register movements, register requests, renunciation) hands its flow to the
// one transmission screen, which it opens modally; the screens are built at their first opening
// and kept for the rest of the run. The released registers of a request flow are recorded
// through the register-protocol screen.
struct SharedTransmission {
    // A QPointer, so a transmission screen deleted along with its parent reads as null and is
    // rebuilt at the next request.
    QPointer<TFTELEMATICO> screen;
};

// Every opener made with the same holder shares its transmission screen: whichever flow screen
// asks first builds it, and the others reuse it.
template <class FlowScreen>
ScreenRegistry::Opener flowScreenOpener(ScreenRegistry &registry, std::shared_ptr<SharedTransmission> transmission)
{
    return [&registry, transmission, flow = QPointer<FlowScreen>()](AppContext &context, QWidget *parent) mutable {
        if (!flow) {
            flow = new FlowScreen(context, parent); // owned by its parent, the main window
            flow->setTransmissionOpener([&registry, transmission, &context, parent] {
                if (!transmission->screen) {
                    transmission->screen = new TFTELEMATICO(context, parent);
                    // The register-protocol callback takes the context from the transmission
                    // screen at call time and reaches FPROT_RETE through the registry lookup.
                    transmission->screen->openRegisterProtocol = [&registry, parent](AppContext &current) {
                        registry.open(ScreenId::FPROT_RETE, current, parent);
                    };
                }
                transmission->screen->exec();
            });
        }
        flow->exec();
    };
}

} // namespace

// One line per finished screen; a command whose screens are all listed here is enabled.
void registerBuiltScreens(ScreenRegistry &registry)
{
    registry.addScreen<TFINFO>(ScreenId::FINFO);
    registry.addScreen<TFDATIAZIENDA>(ScreenId::FDATIAZIENDA);
    registry.addScreen<TFCAMBIAPSW>(ScreenId::FCAMBIAPSW);
    registry.addScreen<TFPERCORSI>(ScreenId::FPERCORSI);
    registry.addScreen<TFINDWEB>(ScreenId::FINDWEB);
    registry.addScreen<TFPROTREGISTRI>(ScreenId::FPROTREGISTRI);
    registry.addScreen<TFPRODAZ>(ScreenId::FPRODAZ);
    registry.addScreen<TFMATPRI>(ScreenId::FMATPRI);
    registry.addScreen<TFCODICI_NC>(ScreenId::FCODICI_NC);
    registry.addScreen<TFTABACCISE>(ScreenId::FTABACCISE);
    // FCODICI and FMOSTRADETT take ready-made openers instead of addScreen, so they need not be
    // dialog classes built from the context.
    registry.add(ScreenId::FCODICI, openCodeEditor);
    registry.addScreen<TFSTRUTAB>(ScreenId::FSTRUTAB);
    registry.addScreen<TFSTAREGCARSCA>(ScreenId::FSTAREGCARSCA);
    registry.addScreen<TFSTAREGCARSCAMP>(ScreenId::FSTAREGCARSCAMP);
    registry.addScreen<TFSTAREGMPXGIORNI>(ScreenId::FSTAREGMPXGIORNI);
    registry.addScreen<TFBILANCIO>(ScreenId::FBILANCIO);
    registry.addScreen<TFRIEPMESE>(ScreenId::FRIEPMESE);
    registry.addScreen<TFTOTALIMP>(ScreenId::FTOTALIMP);
    registry.addScreen<TFCONTROLLOMISURATORE>(ScreenId::FCONTROLLOMISURATORE);
    registry.addScreen<TFRICREGC>(ScreenId::FRICREGC);
    registry.addScreen<TFRICREGL>(ScreenId::FRICREGL);
    registry.addScreen<TFRICTUTTO>(ScreenId::FRICTUTTO);
    registry.addScreen<TFRICREGDER>(ScreenId::FRICREGDER);
    registry.addScreen<TFRICCARSCAMP>(ScreenId::FRICCARSCAMP);
    registry.addScreen<TFSCEGLIMOVIMENTO>(ScreenId::FSCEGLIMOVIMENTO);
    registry.add(ScreenId::FMOSTRADETT, showMovementDetails);
    registry.addScreen<TFCANCMOVIM>(ScreenId::FCANCMOVIM);
    registry.addScreen<TFPRODUZIONE>(ScreenId::FPRODUZIONE);
    registry.addScreen<TFLAVAGGIO>(ScreenId::FLAVAGGIO);
    registry.addScreen<TFACCISE_DA>(ScreenId::FACCISE_DA);
    registry.addScreen<TFRAVVEDIM>(ScreenId::FRAVVEDIM);
    registry.addScreen<TFCARSCAMP>(ScreenId::FCARSCAMP);
    registry.addScreen<TFSCEGLICARSCAMP>(ScreenId::FSCEGLICARSCAMP);
    registry.addScreen<TFPREVENTIVA>(ScreenId::FPREVENTIVA);
    registry.addScreen<TFINVIA_PEC>(ScreenId::FINVIA_PEC);
    registry.addScreen<TFACCOUNT_PEC>(ScreenId::FACCOUNT_PEC);
    // One holder is passed to all three flow openers, so register-movement, register-request and
    // renunciation flows reach the same TFTELEMATICO instance.
    const auto transmission = std::make_shared<SharedTransmission>();
    registry.add(ScreenId::FCREAFIRMAINVIAREGISTRO, flowScreenOpener<TFCREAFIRMAINVIAREGISTRO>(registry, transmission));
    registry.addScreen<TFCANCFLUSSO>(ScreenId::FCANCFLUSSO);
    registry.addScreen<TFCANCELLA_FILE_FIRMA>(ScreenId::FCANCELLA_FILE_FIRMA);
    // The request screens are registered before FCREAFIRMAINVIARE_TE, and that order is harmless
    // because their flow box looks the screen up only when pressed.
    addRequestScreen<TFRICRETE>(registry, ScreenId::FRICRETE);
    // Also reached from the transmission screen through its openRegisterProtocol callback.
    registry.addScreen<TFPROT_RETE>(ScreenId::FPROT_RETE);
    addRequestScreen<TFMODPROT_RETE>(registry, ScreenId::FMODPROT_RETE);
    addRequestScreen<TFCHIUANNPROT_RETE>(registry, ScreenId::FCHIUANNPROT_RETE);
    registry.add(ScreenId::FCREAFIRMAINVIARE_TE, flowScreenOpener<TFCREAFIRMAINVIARE_TE>(registry, transmission));
    registry.add(ScreenId::FRINUNCIA_RE_TE, flowScreenOpener<TFRINUNCIA_RE_TE>(registry, transmission));
    registry.addScreen<TFVERIFICA_FLUSSO>(ScreenId::FVERIFICA_FLUSSO);
}
