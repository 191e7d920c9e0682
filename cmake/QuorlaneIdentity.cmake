# The product's identity, kept here once: the build system, the plug-in targets and the
# generated ProductIdentity.h all read these values.
set(QUORLANE_VERSION "8.0.9")
set(QUORLANE_COMPANY_NAME "Velmora Software")
set(QUORLANE_PRODUCT_NAME "VL Quorlane")
set(QUORLANE_MANUFACTURER_CODE "Vlmr")
set(QUORLANE_PRODUCT_CODE "Qrln")
