#pragma once
// The tap-scaled speed benefit that patients and doctors move and animate by,
// read afresh at every use.
float HospitalSpeedFactor();
