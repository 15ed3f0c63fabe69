/*
 * Records each call under a short name and answers with the result set last.
 */
#include "recorder.h"

extern "C" {

int RQ_Start() { return Record("start"); }
int RQ_UserAuthentic(void*, const char* uid) { return Record("check", uid); }
int RQ_Pay(const char* payment) { return Record("pay", payment); }
int RQ_Isparameter(int num) { return Record("parameter", std::to_string(num).c_str()); }
}
