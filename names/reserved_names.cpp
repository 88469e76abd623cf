// Names a target must not take. The program deletes its target's old copy in
// the Windows INF directory, attributes cleared, so a target named like a
// file Windows 95 keeps there would delete that file. Extend the list here.
#include "names.h"

// The INF files Windows 95 installs in its INF directory: setup and base
// components, device classes, network components, optional components.
const char *const windows_inf_names[] = {
    // Setup and the base system.
    "LAYOUT.INF", "MACHINE.INF", "MSBASE.INF", "MSDET.INF", "MSDOS.INF", "SETUPC.INF",
    "SETUPPP.INF", "SHELL.INF", "SHELL2.INF", "INTL.INF", "FONTS.INF", "OLE2.INF",
    "MULTILNG.INF",
    // Device classes.
    "DISKDRV.INF", "HDC.INF", "MSHDC.INF", "SCSI.INF", "KEYBOARD.INF", "MSMOUSE.INF",
    "MONITOR.INF", "MONITOR2.INF", "MSDISP.INF", "MSPORTS.INF", "MSPRINT.INF", "MSPRINT2.INF",
    "PCMCIA.INF", "WAVE.INF", "MMOPT.INF", "MDMGEN.INF", "MDMHAYES.INF", "MDMUSRCR.INF",
    // Networking: adapters, protocols, clients, services, dial-up.
    "NET.INF", "NET2.INF", "NET3.INF", "NETTRANS.INF", "NETCLI.INF", "NETSERVR.INF",
    "NETAMD.INF", "NETDEC.INF", "NETEE16.INF", "NETFTP.INF", "NETIBMCC.INF", "NETMADGE.INF",
    "NETNOVEL.INF", "NETOLI.INF", "NETSMC.INF", "NETSMCTR.INF", "RNA.INF",
    // Optional components: accessories, mail and fax, online services.
    "APPLETS.INF", "ACCESS.INF", "BRIEFCAS.INF", "GAMES.INF", "WORDPAD.INF", "MOTOWN.INF",
    "MSMAIL.INF", "AWFAX.INF", "WMS.INF", "MOS.INF",
    nullptr,
};
