/* Exported routines: conversion to the working grid, compressed grids, compression entry points. */
#ifndef QELMATH_QEL_GRIDCONVERT_H
#define QELMATH_QEL_GRIDCONVERT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
